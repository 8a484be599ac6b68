// A scene file as the loader reads it: parsed, checked and built (fields, references, bindings,
// the templates and sounds it names), without opening it.

#include "platform/core/Engine.h"
#include "platform/scenes/SceneBuilder.h"
#include "platform/scenes/SceneError.h"
#include "platform/scenes/SceneFile.h"
#include "tests/fuzz/GameContentCopy.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static freerun::fuzz::GameContentCopy game;
    const std::string file = game.root() + "/scenes/Fuzzed.json";
    try {
        auto scene = freerun::SceneFile(game.registry(), game.engine().project())
                         .parseScene(freerun::fuzz::text(data, size), file);
        freerun::SceneBuilder(game.engine(), file).build(scene.roots);
    } catch (const freerun::SceneError&) {
    }
    return 0;
}
