// A template file as a scene that names it has it checked: parsed and built once.
#include "platform/core/Engine.h"
#include "platform/scenes/SceneBuilder.h"
#include "platform/scenes/SceneError.h"
#include "platform/scenes/SceneFile.h"
#include "tests/fuzz/GameContentCopy.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static freerun::fuzz::GameContentCopy game;
    const std::string file = game.root() + "/templates/Fuzzed.json";
    try {
        auto description = freerun::SceneFile(game.registry(), game.engine().project())
                               .parseTemplate(freerun::fuzz::text(data, size), file);
        freerun::SceneBuilder(game.engine(), file).build({description});
    } catch (const freerun::SceneError&) {
    }
    return 0;
}
