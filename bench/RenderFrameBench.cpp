// Frames of FreeRun6 with its traffic as a player sees them: the player's car holds the
// accelerator and every frame (1/60 s) is drawn at 1280×720 through a hidden window's GL context
// (SDL's offscreen driver where there is no display). Each frame is timed in three parts:
// - the engine's frame, in the main thread's CPU time and in wall time;
// - issuing the draw, in the main thread's CPU time;
// - the whole frame up to glFinish(), in wall time: a software renderer such as llvmpipe shades
//   on worker threads, so only the finished frame is what the player waits for.
// The goal: the game and platform's CPU work under 4 ms a frame. The frames are drawn with the
// city and, side by side in the same run, with it switched off; and with 256 box traffic cars
// lined up on the road ahead, to count the draw calls; and with the city at each graphics
// quality, besides the driver's own default that the other rows take. FREERUN_BENCH_CONTENT names another
// content folder to measure (the same scenes with other cars, say) in place of the shipped one.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/PictureTaker.h"
#include "platform/render/gl/ScreenRenderer.h"
#include "platform/render/gl/WorldRenderer.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneLoader.h"
#include "script/GameComponents.h"

namespace freerun {
namespace {

constexpr int width = 1280;
constexpr int height = 720;
constexpr double dt = 1.0 / 60;
// Long enough for the first draw's shader builds and mesh uploads and for the car to get going.
constexpr int warmUpFrames = 60;
constexpr int measuredFrames = 600;

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double wallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// Sorts `samples` in place.
double median(std::vector<double>& samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

double worst(const std::vector<double>& samples) { return *std::max_element(samples.begin(), samples.end()); }

/// Sorts `samples` in place.
double p99(std::vector<double>& samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() * 99 / 100];
}

struct FrameTimes {
    std::vector<double> frameWall, engineCpu, engineWall, drawIssueCpu, finishWait, drawCalls;
};

std::string contentFolder() {
    const char* other = std::getenv("FREERUN_BENCH_CONTENT");
    return other && *other ? other : FREERUN_CONTENT_DIR;
}

/// state.range(0): 1 with the city, 0 without; state.range(1): box traffic cars added ahead;
/// state.range(2): 1 with the sun's shadows, 0 without; state.range(3): the graphics quality,
/// 0 (Low) to 2 (High), or -1 for the one the GL driver suits.
void BM_FreeRun6DrawnFrame(benchmark::State& state) {
    ComponentRegistry registry;
    registerPlatformComponents(registry);
    registerGameComponents(registry);
    const std::string content = contentFolder();
    Engine engine(readProjectFile(content + "/project.json"), registry, content);
    engine.log().setSink([](const std::string&) {});
    engine.scenes().openNow("FreeRun6");
    if (state.range(0) == 0) engine.find("/City")->setActive(false);
    for (int i = 0; i < state.range(1); ++i)
        engine.scenes().instantiate("TrafficCar", {225.0f - 12.0f * static_cast<float>(i / 4), 66.4f, 22.0f + 4.0f * static_cast<float>(i % 4)},
                                    {0, -90, 0});
    std::unique_ptr<PictureTaker> pictures;
    try {
        pictures = std::make_unique<PictureTaker>(engine, width, height);
    } catch (const std::runtime_error& e) {
        state.SkipWithError(e.what());
        return;
    }
    pictures->screen().world().setShadows(state.range(2) != 0);
    if (state.range(3) >= 0) GraphicsQuality::choose(engine, static_cast<GraphicsQuality::Level>(state.range(3)));
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::cerr << "GL_RENDERER: " << renderer << "\n";
    engine.keyboard().setKey("Z", true);
    for (int i = 0; i < warmUpFrames; ++i) {
        engine.frame(dt);
        pictures->draw();
        glFinish();
    }

    FrameTimes times;
    for (auto _ : state) {
        for (int i = 0; i < measuredFrames; ++i) {
            const double startWall = wallMs(), startCpu = threadCpuMs();
            engine.frame(dt);
            const double engineWall = wallMs(), engineCpu = threadCpuMs();
            pictures->draw();
            const double issuedWall = wallMs(), issuedCpu = threadCpuMs();
            glFinish();
            const double finished = wallMs();
            times.frameWall.push_back(finished - startWall);
            times.engineCpu.push_back(engineCpu - startCpu);
            times.engineWall.push_back(engineWall - startWall);
            times.drawIssueCpu.push_back(issuedCpu - engineCpu);
            times.finishWait.push_back(finished - issuedWall);
            times.drawCalls.push_back(static_cast<double>(pictures->screen().world().drawCalls()));
        }
    }
    state.counters["frame_worst_ms"] = worst(times.frameWall);
    state.counters["frame_p99_ms"] = p99(times.frameWall);
    state.counters["draw_calls_worst"] = worst(times.drawCalls);
    state.counters["draw_issue_cpu_p99_ms"] = p99(times.drawIssueCpu);
    state.counters["frame_median_ms"] = median(times.frameWall);
    state.counters["engine_cpu_worst_ms"] = worst(times.engineCpu);
    state.counters["engine_cpu_median_ms"] = median(times.engineCpu);
    state.counters["engine_wall_median_ms"] = median(times.engineWall);
    state.counters["draw_issue_cpu_median_ms"] = median(times.drawIssueCpu);
    state.counters["finish_wait_median_ms"] = median(times.finishWait);
    state.counters["quality"] = static_cast<double>(GraphicsQuality::level(engine));
    state.counters["shadow_map"] = pictures->screen().world().shadowMapSize();
    state.SetLabel(renderer);
}
BENCHMARK(BM_FreeRun6DrawnFrame)
    ->ArgNames({"city", "traffic", "shadows", "quality"})
    ->Args({0, 0, 1, -1})
    ->Args({1, 0, 1, -1})
    ->Args({1, 256, 1, -1})
    ->Args({0, 0, 0, -1})
    ->Args({1, 0, 0, -1})
    ->Args({1, 0, 1, 0})
    ->Args({1, 0, 1, 1})
    ->Args({1, 0, 1, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace freerun
