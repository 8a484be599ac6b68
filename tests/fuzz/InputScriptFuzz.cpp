// An input script of a headless run, or the demo's tour.
#include "platform/input/InputScript.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto script = freerun::InputScript::parse(freerun::fuzz::text(data, size), "input.json");
        script.takeDue(1e9);
    } catch (const freerun::InputScriptError&) {
    }
    return 0;
}
