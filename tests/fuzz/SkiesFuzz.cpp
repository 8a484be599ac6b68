// The sky materials file.
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneError.h"
#include "tests/fuzz/FuzzInput.h"

// The project is made anew for each input, so whatever one input puts in it is gone before the
// next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    freerun::Project project;
    try {
        freerun::parseSkiesFile(freerun::fuzz::text(data, size), "skies.json", project);
    } catch (const freerun::SceneError&) {
    }
    return 0;
}
