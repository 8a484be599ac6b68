// Does the drawn car move evenly? FreeRun6's car is driven at 140 km/h (its accelerator held,
// its top speed set to 38.9 m/s) and painted a colour nothing else has; the game's own window loop
// (input, frame, draw, the pacer, swap) runs, and every picture is read back before it is handed
// to the display. Two views:
// - chase: the game's camera, which follows the car as drawn; the car's place on the screen
//   should not move from frame to frame (chase_*: its spread in pixels);
// - above: a fixed camera 30 m over the road; the car should cover the same ground in every
//   interval between two pictures (above_*: each interval's advance against the median one, and
//   the intervals in which it advanced less than half of that, "still").
// Beside the drawn figures, the same count for the car's logic pose, which moves only when a
// physics step runs. Needs a display (xvfb-run).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/FramePacer.h"
#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SdlInput.h"
#include "platform/render/WheelModel.h"
#include "platform/render/Window.h"
#include "platform/render/gl/ScreenRenderer.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneLoader.h"
#include "script/GameComponents.h"
#include "script/run/touchDRIVE2.h"

namespace freerun {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float speed = 140 / 3.6f;
constexpr int chaseFrames = 120;
constexpr int aboveFrames = 90;
constexpr Color marker{1, 0, 1, 1};

struct Loop {
    Engine& engine;
    Window& window;
    SdlInput& input;
    ScreenRenderer& renderer;
    FramePacer& pacer;
    std::vector<std::uint8_t> pixels;

    /// One frame of the window loop; the centre of the marked pixels in it (x right, y down), if
    /// the car is wholly in the picture, and the moment the picture went to the display.
    std::pair<std::optional<Vec2>, Clock::time_point> frame() {
        input.poll();
        engine.frame(pacer.beginFrame());
        const int w = window.width(), h = window.height();
        renderer.draw(w, h);
        pixels.resize(static_cast<std::size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        pacer.waitUntilDue();
        const Clock::time_point shown = Clock::now();
        window.swap();
        double sx = 0, sy = 0, n = 0;
        bool atEdge = false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
                if (p[0] < 60 || p[2] < 60 || p[1] * 3 > std::min(p[0], p[2])) continue;
                sx += x;
                sy += h - 1 - y;
                n += 1;
                atEdge = atEdge || x == 0 || y == 0 || x == w - 1 || y == h - 1;
            }
        if (n < 20 || atEdge) return {std::nullopt, shown};
        return {Vec2{static_cast<float>(sx / n), static_cast<float>(sy / n)}, shown};
    }
};

GameObject* activePlayer(Engine& engine) {
    for (touchDRIVE2* drive : engine.findAll<touchDRIVE2>())
        if (drive->isActiveAndEnabled() && drive->gameObject().tag() == "Player") return &drive->gameObject();
    return nullptr;
}

/// The car's body; its turning wheels would wobble the centre of what is painted.
void paint(GameObject& object) {
    if (object.getComponent<WheelModel>()) return;
    if (auto* renderer = object.getComponent<MeshRenderer>(); renderer && renderer->mesh()) {
        Mesh marked = *renderer->mesh();
        std::fill(marked.colors.begin(), marked.colors.end(), marker);
        renderer->setMesh(std::make_shared<const Mesh>(std::move(marked)));
    }
    for (auto& child : object.children()) paint(*child);
}

/// Each value over the median of all.
std::vector<double> overMedian(std::vector<double> values) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    for (double& v : values) v = median > 0 ? v / median : 0;
    return values;
}

void BM_DrawnCarAt140(benchmark::State& state) {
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
    // No traffic: a car held at 140 km/h in its lane soon runs into whichever car is ahead, and
    // a car slowing down is no measure of how evenly it is drawn.
    engine.store().saveInt("TrafficDensity", 0);
    engine.scenes().openNow("FreeRun6");
    SdlInput input(engine, *window);
    ScreenRenderer renderer(engine);
    FramePacer pacer(1.0 / 60, 0.1, window->hasVsync());
    Loop loop{engine, *window, input, renderer, pacer, {}};
    for (int i = 0; i < 30; ++i) loop.frame();

    GameObject* car = activePlayer(engine);
    if (!car) {
        state.SkipWithError("no car");
        return;
    }
    paint(*car);
    auto* drive = car->getComponent<touchDRIVE2>();
    drive->MaxSpeed = speed;
    drive->AccelButtonDown();
    car->getComponent<Rigidbody>()->setVelocity(car->transform().forward() * speed);
    for (int i = 0; i < 30; ++i) loop.frame();

    std::vector<double> chaseX, chaseY, carSpeed;
    std::vector<double> drawnAdvance, logicAdvance;
    // Across the picture from above: when each picture was shown, and where the car was in it.
    std::vector<std::pair<double, double>> track;
    for (auto _ : state) {
        for (int i = 0; i < chaseFrames; ++i) {
            auto [at, shown] = loop.frame();
            carSpeed.push_back(car->getComponent<Rigidbody>()->velocity().magnitude());
            if (!at) continue;
            chaseX.push_back(at->x);
            chaseY.push_back(at->y);
        }
        // Above the road ahead, looking down, the car crossing the picture from left to right.
        Camera* chase = Camera::main(engine);
        const Vec3 ahead = car->transform().forward();
        const float yaw = std::atan2(ahead.x, ahead.z) * 180 / 3.14159265f;
        GameObject& above = engine.createObject("Above");
        above.setTag("MainCamera");
        above.transform().setPosition(car->transform().position() + ahead * 22 + Vec3{0, 30, 0});
        above.transform().setEulerAngles({90, yaw - 90, 0});
        above.addComponent(std::make_unique<Camera>());
        chase->gameObject().setActive(false);

        std::optional<Vec2> lastAt;
        Vec3 lastLogic = car->transform().position();
        Clock::time_point lastShown;
        for (int i = 0; i < aboveFrames; ++i) {
            auto [at, shown] = loop.frame();
            const Vec3 logic = car->transform().position();
            const double seconds = std::chrono::duration<double>(shown - lastShown).count();
            if (at && lastAt) {
                drawnAdvance.push_back((*at - *lastAt).magnitude() / seconds);
                logicAdvance.push_back((logic - lastLogic).magnitude() / seconds);
            }
            if (at) track.push_back({std::chrono::duration<double>(shown.time_since_epoch()).count(), at->x});
            lastAt = at;
            lastLogic = logic;
            lastShown = shown;
        }
    }
    auto spread = [](const std::vector<double>& v) {
        if (v.empty()) return 0.0;
        auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        return *hi - *lo;
    };
    state.counters["car_speed_kmh_min"] = 3.6 * *std::min_element(carSpeed.begin(), carSpeed.end());
    state.counters["car_speed_kmh_max"] = 3.6 * *std::max_element(carSpeed.begin(), carSpeed.end());
    state.counters["chase_frames_seen"] = static_cast<double>(chaseX.size());
    state.counters["chase_spread_x_px"] = spread(chaseX);
    state.counters["chase_spread_y_px"] = spread(chaseY);
    const std::vector<double> drawn = overMedian(drawnAdvance), logic = overMedian(logicAdvance);
    auto still = [](const std::vector<double>& v) {
        return static_cast<double>(std::count_if(v.begin(), v.end(), [](double r) { return r < 0.5; }));
    };
    state.counters["above_intervals"] = static_cast<double>(drawn.size());
    // How far the drawn car strays from going smoothly: from the parabola that best fits its places
    // against the moments they were shown (the car's slight drift and the view's perspective
    // bend its path a little), in pixels and in frames' worth of its advance.
    if (track.size() > 3) {
        const double t0 = track.front().first;
        double m[3][4] = {};
        for (auto [t, x] : track) {
            const double p[3] = {1, t - t0, (t - t0) * (t - t0)};
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c) m[r][c] += p[r] * p[c];
                m[r][3] += p[r] * x;
            }
        }
        for (int k = 0; k < 3; ++k)
            for (int r = k + 1; r < 3; ++r) {
                const double f = m[r][k] / m[k][k];
                for (int c = k; c < 4; ++c) m[r][c] -= f * m[k][c];
            }
        double fit[3];
        for (int r = 2; r >= 0; --r) {
            fit[r] = m[r][3];
            for (int c = r + 1; c < 3; ++c) fit[r] -= m[r][c] * fit[c];
            fit[r] /= m[r][r];
        }
        double worst = 0;
        for (auto [t, x] : track) {
            const double u = t - t0;
            worst = std::max(worst, std::abs(x - (fit[0] + fit[1] * u + fit[2] * u * u)));
        }
        state.counters["above_drawn_stray_px"] = worst;
        state.counters["above_drawn_stray_frames"] = worst / std::abs(fit[1] / 60);
    }
    if (!drawn.empty()) {
        state.counters["above_drawn_least"] = *std::min_element(drawn.begin(), drawn.end());
        state.counters["above_drawn_most"] = *std::max_element(drawn.begin(), drawn.end());
        state.counters["above_drawn_still"] = still(drawn);
        state.counters["above_logic_least"] = *std::min_element(logic.begin(), logic.end());
        state.counters["above_logic_still"] = still(logic);
    }
}
BENCHMARK(BM_DrawnCarAt140)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace freerun
