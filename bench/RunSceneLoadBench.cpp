// The background load of FreeRun6 as a windowed run does it: the loop keeps drawing frames while
// the loader reads and builds the scene (the expressway's meshes included) on its worker, and
// then opens it. Reports the longest frame of the loop from the request until a second after the
// scene opened, the opening frame included; a smooth loading screen needs it under 33 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneLoader.h"
#include "script/GameComponents.h"

namespace freerun {
namespace {

void BM_BackgroundLoadOfFreeRun6(benchmark::State& state) {
    ComponentRegistry registry;
    registerPlatformComponents(registry);
    registerGameComponents(registry);
    double longest = 0, opening = 0, total = 0;
    for (auto _ : state) {
        Engine engine(readProjectFile(FREERUN_CONTENT_DIR "/project.json"), registry, FREERUN_CONTENT_DIR);
        engine.log().setSink([](const std::string&) {});
        engine.scenes().openNow("Title");
        engine.frame(1.0 / 60);
        auto started = std::chrono::steady_clock::now();
        auto load = engine.scenes().loadAsync("FreeRun6");
        int afterOpen = -1;
        while (afterOpen < 60) {
            auto before = std::chrono::steady_clock::now();
            engine.frame(1.0 / 60);
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
            longest = std::max(longest, ms);
            if (afterOpen < 0 && load->isDone()) {
                afterOpen = 0;
                opening = std::max(opening, ms);
            } else if (afterOpen >= 0) {
                ++afterOpen;
            }
        }
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["opening_frame_ms"] = opening;
    state.counters["load_ms"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BackgroundLoadOfFreeRun6)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace freerun
