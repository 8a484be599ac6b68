// The project file: build list, tags, layers, physics step and canvas.
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneError.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        freerun::parseProjectFile(freerun::fuzz::text(data, size), "project.json");
    } catch (const freerun::SceneError&) {
    }
    return 0;
}
