// Every scene change a player can make, as the window runs it: the frames go at 60 a second,
// each drawn at 1280×720 (offscreen where there is no display) and waited for (glFinish), and the
// longest frame from the click until a second after the new scene opened is the figure (a smooth
// change needs it under 33 ms). "at once" changes switch at the next frame boundary; the others
// show a loading panel while the loader works in the background.
// - from_fresh: a fresh engine opens the first scene directly and runs a second of it;
// - session: the way a player comes, from the boot through the title (a second on each screen).
// The sound cache is a folder of the benchmark's own, filled by an untimed first round.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/render/PictureTaker.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/ui/PointerInput.h"
#include "script/GameComponents.h"

namespace freerun {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto frameTime = std::chrono::microseconds(16667);
constexpr int framesOnAScreen = 60;
// A change that has not happened in this many frames counts as failed.
constexpr int mostFrames = 1200;

/// One step of the way: the buttons clicked (a frame apart) and the scene they lead to.
struct Step {
    std::vector<std::string> clicks;
    std::string scene;
};

struct Frames {
    double longest = 0, longestEngine = 0;
    /// The frame in which the new scene opened (the last round's).
    double opening = 0;
};

class Player {
public:
    Player(const ComponentRegistry& registry, const std::string& first) {
        engine_ = std::make_unique<Engine>(readProjectFile(FREERUN_CONTENT_DIR "/project.json"), registry,
                                           FREERUN_CONTENT_DIR);
        engine_->log().setSink([](const std::string&) {});
        // As the window's run does.
        engine_->scenes().prepareContent();
        try {
            pictures_ = std::make_unique<PictureTaker>(*engine_, 1280, 720);
        } catch (const std::runtime_error&) {
            // Without any GL the frames are the engine's alone.
        }
        engine_->scenes().openNow(first);
    }
    bool draws() const { return pictures_ != nullptr; }

    /// One frame as the window runs it, then the wait for the next 1/60 s; its length in ms and
    /// the engine's part of it.
    std::pair<double, double> frame() {
        const auto before = Clock::now();
        engine_->frame(1.0 / 60);
        const auto engineDone = Clock::now();
        if (pictures_) {
            pictures_->draw();
            glFinish();
        }
        const auto done = Clock::now();
        std::this_thread::sleep_until(before + frameTime);
        return {std::chrono::duration<double, std::milli>(done - before).count(),
                std::chrono::duration<double, std::milli>(engineDone - before).count()};
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    bool showing(const std::string& scene) const {
        return engine_->activeScene() && engine_->activeScene()->name() == scene;
    }

    /// Takes `step`, timing its frames from the first click; false if its scene never came.
    bool take(const Step& step, Frames& timed) {
        std::size_t clicked = 0;
        int after = -1;
        for (int i = 0; i < mostFrames && after < framesOnAScreen; ++i) {
            if (clicked < step.clicks.size()) {
                GameObject* button = engine_->find(step.clicks[clicked++]);
                if (!button) return false;
                engine_->system<PointerInput>().clickObject(*button);
            }
            const auto ms = frame();
            note(ms, timed);
            if (after >= 0) {
                ++after;
            } else if (showing(step.scene)) {
                after = 0;
                timed.opening = ms.first;
            }
        }
        return after >= 0;
    }

private:
    static void note(std::pair<double, double> ms, Frames& timed) {
        timed.longest = std::max(timed.longest, ms.first);
        timed.longestEngine = std::max(timed.longestEngine, ms.second);
    }

    std::unique_ptr<Engine> engine_;
    std::unique_ptr<PictureTaker> pictures_;
};

const ComponentRegistry& registry() {
    static const ComponentRegistry r = [] {
        ComponentRegistry made;
        registerPlatformComponents(made);
        registerGameComponents(made);
        return made;
    }();
    return r;
}

void useOwnSoundCache() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "scene-change-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        setenv("XDG_CACHE_HOME", pattern.c_str(), 1);
        std::atexit([] { fs::remove_all(std::getenv("XDG_CACHE_HOME")); });
        return fs::path(pattern);
    }();
}

/// Opens `first` and takes `way`, timing its last step into `timed` (when given).
bool play(const std::string& first, const std::vector<Step>& way, Frames* timed, bool& drawn) {
    Player player(registry(), first);
    drawn = player.draws();
    Frames untimed;
    for (std::size_t i = 0; i < way.size(); ++i) {
        // A player looks at a screen for a while before pressing its buttons.
        if (!way[i].clicks.empty()) player.frames(framesOnAScreen);
        if (!player.take(way[i], i + 1 == way.size() && timed ? *timed : untimed)) return false;
    }
    return true;
}

void BM_SceneChange(benchmark::State& state, std::string first, std::vector<Step> way) {
    useOwnSoundCache();
    bool drawn = false;
    // The untimed first round fills the sound cache, as the game's first run does.
    if (!play(first, way, nullptr, drawn)) state.SkipWithError(("no " + way.back().scene).c_str());
    Frames timed;
    for (auto _ : state)
        if (!play(first, way, &timed, drawn)) state.SkipWithError(("no " + way.back().scene).c_str());
    state.counters["longest_frame_ms"] = timed.longest;
    state.counters["longest_engine_ms"] = timed.longestEngine;
    state.counters["opening_frame_ms"] = timed.opening;
    state.SetLabel(drawn ? "drawn" : "not drawn: no GL");
}

const Step toSelect{{"/Canvas/StartButton"}, "Select"};
const Step returnToSelect{{"/HUD/ReturnTab", "/HUD/ReturnPanel/ToSelect"}, "Select"};
const Step returnToTitle{{"/HUD/ReturnTab", "/HUD/ReturnPanel/ToTitle"}, "Title"};
const Step aiTraffic{{"/Canvas/AIButton"}, "FreeRunAI"};
const Step classicRun{{"/Canvas/ClassicButton"}, "FreeRun"};
const Step backToTitle{{"/Canvas/BackButton"}, "Title"};
const Step startRun{{"/Canvas/StartButton"}, "FreeRun6"};
const Step toTitle{{}, "Title"};

#define SCENE_CHANGE(name, first, ...)                                                         \
    BENCHMARK_CAPTURE(BM_SceneChange, name, std::string(first), std::vector<Step>{__VA_ARGS__}) \
        ->Unit(benchmark::kMillisecond)                                                          \
        ->Iterations(3)

SCENE_CHANGE(boot_to_title_at_once, "Boot", toTitle);
SCENE_CHANGE(title_to_select_loading, "Title", toSelect);
SCENE_CHANGE(select_ai_traffic_at_once_from_fresh, "Select", aiTraffic);
SCENE_CHANGE(select_ai_traffic_at_once_session, "Boot", toTitle, toSelect, aiTraffic);
SCENE_CHANGE(select_classic_run_at_once, "Select", classicRun);
SCENE_CHANGE(select_back_to_title_at_once, "Select", backToTitle);
SCENE_CHANGE(select_to_freerun6_loading, "Select", startRun);
SCENE_CHANGE(freerun6_to_select_loading, "FreeRun6", returnToSelect);
SCENE_CHANGE(freerun6_to_title_loading, "FreeRun6", returnToTitle);
SCENE_CHANGE(freerunai_to_select_loading, "FreeRunAI", returnToSelect);

}  // namespace
}  // namespace freerun
