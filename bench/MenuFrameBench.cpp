// Frames of the two menu screens as a player sees them, drawn at 1280×720 through a hidden
// window's GL context (SDL's offscreen driver where there is no display), each timed up to
// glFinish(), since a software renderer such as llvmpipe shades on worker threads:
// - the title over its moving picture of the expressway (the city, the traffic, the weather's
//   light), from the frame the picture has faded in;
// - the selection screen with its cards' pictures: the frame that draws them (seven views of the
//   studio), then the screen as it stands, its lists scrolled by, so every card is drawn.
// The goal: every frame under 16.7 ms.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/render/PictureCamera.h"
#include "platform/render/PictureTaker.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/ui/PointerInput.h"
#include "script/GameComponents.h"
#include "script/Menu/SceneryLoad.h"

namespace freerun {
namespace {

constexpr int width = 1280;
constexpr int height = 720;
constexpr double dt = 1.0 / 60;
constexpr int measuredFrames = 600;

double wallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// Sorts `samples` in place.
double quantile(std::vector<double>& samples, double q) {
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, static_cast<std::size_t>(q * static_cast<double>(samples.size())))];
}

struct Menu {
    ComponentRegistry registry;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PictureTaker> pictures;

    explicit Menu(benchmark::State& state) {
        registerPlatformComponents(registry);
        registerGameComponents(registry);
        engine = std::make_unique<Engine>(readProjectFile(FREERUN_CONTENT_DIR "/project.json"), registry,
                                          FREERUN_CONTENT_DIR);
        engine->log().setSink([](const std::string&) {});
        // Frame for frame: the scenery joins at the second frame, whatever the machine's load.
        engine->scenes().setLockstep(true);
        try {
            pictures = std::make_unique<PictureTaker>(*engine, width, height);
        } catch (const std::runtime_error& e) {
            state.SkipWithError(e.what());
        }
    }
    /// The wall time of the engine's part of each frame.
    std::vector<double> engineFrames;

    /// One frame, drawn and finished; its wall time.
    double frame() {
        const double start = wallMs();
        engine->frame(dt);
        engineFrames.push_back(wallMs() - start);
        pictures->draw();
        glFinish();
        return wallMs() - start;
    }
};

void report(benchmark::State& state, std::vector<double>& frames, std::vector<double>& engineFrames) {
    state.counters["engine_median_ms"] = quantile(engineFrames, 0.5);
    state.counters["frame_worst_ms"] = quantile(frames, 1.0);
    state.counters["frame_p99_ms"] = quantile(frames, 0.99);
    state.counters["frame_median_ms"] = quantile(frames, 0.5);
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

void BM_TitleWithBackdrop(benchmark::State& state) {
    Menu menu(state);
    if (!menu.pictures) return;
    menu.engine->scenes().openNow("Title");
    menu.frame();
    const SceneryLoad& load = *menu.engine->find("/TitleFlow")->getComponent<SceneryLoad>();
    while (load.shown() < 1) menu.frame();
    menu.engineFrames.clear();
    std::vector<double> frames;
    for (auto _ : state)
        for (int i = 0; i < measuredFrames; ++i) frames.push_back(menu.frame());
    report(state, frames, menu.engineFrames);
}
BENCHMARK(BM_TitleWithBackdrop)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SelectWithCardPictures(benchmark::State& state) {
    Menu menu(state);
    if (!menu.pictures) return;
    Engine& engine = *menu.engine;
    engine.scenes().openNow("Select");
    // Up to the frame before the cards' pictures are due; shaders and meshes are ready by then.
    const PictureCamera& first = *engine.find("/Studio/FCCamera")->getComponent<PictureCamera>();
    for (int i = 0; i < 600 && !first.due(); ++i) menu.frame();
    menu.engineFrames.clear();
    std::vector<double> frames;
    double picturesFrame = 0;
    for (auto _ : state) {
        picturesFrame = menu.frame();
        frames.push_back(picturesFrame);
        const char* lists[] = {"/Canvas/CarList", "/Canvas/CourseList", "/Canvas/WeatherList"};
        const float offsets[] = {115, 1300, -200};
        for (int i = 0; i < measuredFrames; ++i) {
            // A list scrolled every half second, so the cards come by as a player's drag brings them.
            if (i % 30 == 0)
                engine.system<PointerInput>().scrollObject(*engine.find(lists[(i / 30) % 3]), offsets[(i / 30) % 3] * float((i / 90) % 2));
            frames.push_back(menu.frame());
        }
    }
    state.counters["pictures_frame_ms"] = picturesFrame;
    report(state, frames, menu.engineFrames);
}
BENCHMARK(BM_SelectWithCardPictures)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace freerun
