// The window's frame pacing: 1,000 frames of a scene through the game's own loop (input, frame,
// draw, the pacer's wait, swap) in a real window, timing the moment each picture is handed to
// the display. Reports the median and 99th percentile of the intervals between them (the goal:
// 16.67 ± 0.1 ms and under 17.5 ms), the frames a second, and the longest frame's work, so a
// run where the work did not fit in a frame can be told apart. Needs a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "app/FramePacer.h"
#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/render/SdlInput.h"
#include "platform/render/Window.h"
#include "platform/render/gl/ScreenRenderer.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneLoader.h"
#include "script/GameComponents.h"

namespace freerun {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int measuredFrames = 1000;
constexpr int warmUpFrames = 60;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_WindowFrameIntervals(benchmark::State& state, const char* scene) {
    ComponentRegistry registry;
    registerPlatformComponents(registry);
    registerGameComponents(registry);
    Engine engine(readProjectFile(FREERUN_CONTENT_DIR "/project.json"), registry, FREERUN_CONTENT_DIR);
    engine.log().setSink([](const std::string&) {});
    std::unique_ptr<Window> window;
    try {
        window = std::make_unique<Window>();
    } catch (const std::runtime_error& e) {
        state.SkipWithError(e.what());
        return;
    }
    engine.scenes().openNow(scene);
    SdlInput input(engine, *window);
    ScreenRenderer renderer(engine);
    FramePacer pacer(1.0 / 60, 0.1, window->hasVsync());

    std::vector<Clock::time_point> handedOver;
    double longestWork = 0;
    for (auto _ : state) {
        for (int i = 0; i < warmUpFrames + measuredFrames; ++i) {
            input.poll();
            const Clock::time_point began = Clock::now();
            engine.frame(pacer.beginFrame());
            renderer.draw(window->width(), window->height());
            if (i >= warmUpFrames) longestWork = std::max(longestWork, ms(Clock::now() - began));
            pacer.waitUntilDue();
            if (i >= warmUpFrames) handedOver.push_back(Clock::now());
            window->swap();
        }
    }
    std::vector<double> intervals;
    for (std::size_t i = 1; i < handedOver.size(); ++i) intervals.push_back(ms(handedOver[i] - handedOver[i - 1]));
    std::sort(intervals.begin(), intervals.end());
    auto at = [&](double q) { return intervals[static_cast<std::size_t>(q * static_cast<double>(intervals.size() - 1))]; };
    state.counters["interval_median_ms"] = at(0.5);
    state.counters["interval_p99_ms"] = at(0.99);
    state.counters["interval_max_ms"] = intervals.back();
    state.counters["fps"] = 1000.0 * static_cast<double>(intervals.size()) / ms(handedOver.back() - handedOver.front());
    state.counters["longest_work_ms"] = longestWork;
    state.SetLabel(window->hasVsync() ? "vsync" : "no vsync");
}
BENCHMARK_CAPTURE(BM_WindowFrameIntervals, Title, "Title")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_WindowFrameIntervals, Select, "Select")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_WindowFrameIntervals, FreeRun6, "FreeRun6")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace freerun
