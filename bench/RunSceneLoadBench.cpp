// The selection screen's START as a windowed run does it: the loading panel shows while the
// loader reads and builds FreeRun6 (the expressway's meshes included) on its worker, and the loop
// keeps drawing frames at 60 a second, the panel's progress bar following the load. Reports the longest frame of
// the loop from the click until a second after the scene opened, the opening frame included (a
// smooth loading screen needs it under 33 ms), how many loading frames there were and in how many
// of them the bar moved on.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/Slider.h"
#include "script/GameComponents.h"

namespace freerun {
namespace {

void BM_LoadingScreenOfFreeRun6(benchmark::State& state) {
    ComponentRegistry registry;
    registerPlatformComponents(registry);
    registerGameComponents(registry);
    double longest = 0, opening = 0, total = 0;
    int loadingFrames = 0, barMoves = 0, barBackwards = 0;
    for (auto _ : state) {
        Engine engine(readProjectFile(FREERUN_CONTENT_DIR "/project.json"), registry, FREERUN_CONTENT_DIR);
        engine.log().setSink([](const std::string&) {});
        engine.scenes().openNow("Select");
        engine.frame(1.0 / 60);
        Slider* bar = engine.find("/Canvas/LoadingPanel/Progress")->getComponent<Slider>();
        auto started = std::chrono::steady_clock::now();
        engine.system<PointerInput>().clickObject(*engine.find("/Canvas/StartButton"));
        int afterOpen = -1;
        float shown = -1;
        const auto frameTime = std::chrono::microseconds(16667);
        while (afterOpen < 60) {
            auto before = std::chrono::steady_clock::now();
            engine.frame(1.0 / 60);
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
            std::this_thread::sleep_until(before + frameTime);
            longest = std::max(longest, ms);
            bool open = engine.activeScene()->name() == "FreeRun6";
            if (afterOpen < 0 && open) {
                afterOpen = 0;
                opening = std::max(opening, ms);
            } else if (afterOpen >= 0) {
                ++afterOpen;
            } else {
                ++loadingFrames;
                if (bar->value > shown) ++barMoves;
                if (bar->value < shown) ++barBackwards;
                shown = bar->value;
            }
        }
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["opening_frame_ms"] = opening;
    state.counters["load_ms"] = total / static_cast<double>(state.iterations());
    state.counters["loading_frames"] = loadingFrames / static_cast<double>(state.iterations());
    state.counters["bar_moves"] = barMoves / static_cast<double>(state.iterations());
    state.counters["bar_backwards"] = barBackwards;
}
BENCHMARK(BM_LoadingScreenOfFreeRun6)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace freerun
