// A generated sound's description, made into its clip: engines, music, clicks.
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/ClipSynth.h"
#include "platform/scenes/JsonValue.h"
#include "platform/scenes/SceneError.h"
#include "tests/fuzz/FuzzInput.h"

// An exception from reading the JSON skips the synthesis. Both error types count as an ordinary
// refusal of the input; any other exception escapes and ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto description = freerun::valueFromJson(freerun::parseJsonFile(freerun::fuzz::text(data, size), "sound.json"));
        freerun::ClipSynth::generate(description, "sound.json");
    } catch (const freerun::SceneError&) {
    } catch (const freerun::ClipError&) {
    }
    return 0;
}
