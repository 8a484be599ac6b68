// One headless frame (1/60 s) of the run scenes with traffic:
// - FreeRun6 with the traffic flow at each density setting.
// - FreeRun6 with 64 and 256 cart cars switched on beside the player's car, which holds the
//   accelerator; beside it, the same scene and bodies with the carts and their switch-offs disabled,
//   so only the engine and Bullet step them.
// - FreeRunAI with 32 wheel-driven cars on their node loops and 32 patrolling agents; beside it,
//   the same bodies and agents with the drivers and patrols disabled.
// The goal: 256 cart cars and the player in under 4 ms a frame on one core.
#include <benchmark/benchmark.h>

#include "platform/PlatformComponents.h"
#include "platform/cart/Cart.h"
#include "platform/core/Engine.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/traffic/TrafficFlow.h"
#include "script/AI/AI_Engine.h"
#include "script/AI/AI_rotate.h"
#include "script/AI/Patrol.h"
#include "script/AI/Waypoint_Pt.h"
#include "script/GameComponents.h"
#include "script/run/OtherCar/OC_Off.h"

namespace freerun {
namespace {

struct RunScene {
    ComponentRegistry registry;
    std::unique_ptr<Engine> engine;

    /// The flow's density: off unless a benchmark is about it.
    explicit RunScene(const std::string& scene, int flowDensity = 0) {
        registerPlatformComponents(registry);
        registerGameComponents(registry);
        engine = std::make_unique<Engine>(readProjectFile(FREERUN_CONTENT_DIR "/project.json"), registry,
                                          FREERUN_CONTENT_DIR);
        engine->log().setSink([](const std::string&) {});
        engine->store().saveInt("TrafficDensity", flowDensity);
        engine->scenes().openNow(scene);
        engine->keyboard().setKey("Z", true);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(1.0 / 60);
    }
};

template <class... C>
void disableAll(Engine& engine) {
    (
        [&] {
            for (C* c : engine.findAll<C>()) c->setEnabled(false);
        }(),
        ...);
}

void BM_FreeRun6CartCars(benchmark::State& state, bool game) {
    RunScene run("FreeRun6");
    const int cars = static_cast<int>(state.range(0));
    // The scene's own traffic, topped up with copies of the traffic car template on the ground.
    int shown = 0;
    for (Cart* cart : run.engine->findAll<Cart>())
        if (shown < cars) {
            cart->gameObject().setActive(true);
            ++shown;
        }
    for (int i = shown; i < cars; ++i)
        run.engine->scenes().instantiate("TrafficCar", {-3000.0f + (i % 32) * 20, -0.5f, -3000.0f + (i / 32) * 900},
                                         {0, 0, 0});
    if (!game) disableAll<Cart, OC_Off>(*run.engine);
    run.frames(30);
    for (auto _ : state) run.frames(1);
    state.SetLabel(game ? "carts and switch-offs running" : "bodies alone");
}

void BM_FreeRunAIDriversAndPatrols(benchmark::State& state, bool game) {
    RunScene run("FreeRunAI");
    // The scene's computer cars and patrol vehicles, topped up to 32 each with copies of the
    // templates that carry their own loops and points: cars on open ground, vehicles on the plaza.
    const int cars = 32 - static_cast<int>(run.engine->findAll<AI_Engine>().size());
    for (int i = 0; i < cars; ++i)
        run.engine->scenes().instantiate("AILoopCar", {-2500.0f + (i % 8) * 100, -0.5f, -2500.0f + (i / 8) * 100},
                                         {0, 0, 0});
    const int vehicles = 32 - static_cast<int>(run.engine->findAll<Patrol>().size() +
                                               run.engine->findAll<Waypoint_Pt>().size());
    for (int i = 0; i < vehicles; ++i)
        run.engine->scenes().instantiate("PatrolCart", {-760.0f + (i % 6) * 24, -0.5f, -1310.0f + (i / 6) * 24},
                                         {0, 0, 0});
    if (!game) disableAll<AI_Engine, AI_rotate, Patrol, Waypoint_Pt>(*run.engine);
    run.frames(30);
    for (auto _ : state) run.frames(1);
    state.SetLabel(game ? "drivers and patrols running" : "bodies and agents alone");
}

// A whole frame of FreeRun6 with the traffic flow at each setting (0 off, 1 light, 2 normal,
// 3 heavy) around the player's car driving on the circuit. The goal: the normal flow's frame
// under 3 ms.
void BM_FreeRun6Flow(benchmark::State& state) {
    RunScene run("FreeRun6", static_cast<int>(state.range(0)));
    run.frames(120);
    for (auto _ : state) run.frames(1);
    const auto flows = run.engine->findAll<TrafficFlow>();
    state.counters["flowCars"] = flows.empty() ? 0 : flows.front()->carCount();
}
BENCHMARK(BM_FreeRun6Flow)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_CartsRunning(benchmark::State& s) { BM_FreeRun6CartCars(s, true); }
void BM_CartsBodiesAlone(benchmark::State& s) { BM_FreeRun6CartCars(s, false); }
BENCHMARK(BM_CartsRunning)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CartsBodiesAlone)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_AIRunning(benchmark::State& s) { BM_FreeRunAIDriversAndPatrols(s, true); }
void BM_AIBodiesAlone(benchmark::State& s) { BM_FreeRunAIDriversAndPatrols(s, false); }
BENCHMARK(BM_AIRunning)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AIBodiesAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace freerun
