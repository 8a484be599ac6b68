// The driver's screen's own cost per frame in FreeRun6: the map drawing the lanes within 1.5 km
// of the car with 400 traffic dots, and the canvas turning the whole HUD (speedometer, buttons,
// tabs, the map's shapes) into quads, kept from frame to frame as the screen renderer keeps
// them. The goal: under 0.2 ms a frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/render/CanvasDrawList.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/world/RoadNetwork.h"
#include "script/GameComponents.h"
#include "script/run/MiniMap.h"

namespace freerun {
namespace {

void BM_DriversScreen(benchmark::State& state) {
    ComponentRegistry registry;
    registerPlatformComponents(registry);
    registerGameComponents(registry);
    Engine engine(readProjectFile(FREERUN_CONTENT_DIR "/project.json"), registry, FREERUN_CONTENT_DIR);
    engine.log().setSink([](const std::string&) {});
    engine.scenes().openNow("FreeRun6");
    engine.frame(1.0 / 60);
    MiniMap* map = engine.findAll<MiniMap>().front();
    const LaneGraph& lanes = *map->network->laneGraph();
    // The car on the circuit's south side, traffic spread over the lanes around it.
    const Vec3 car{460, 70.8f, -5.7f};
    std::vector<Vec3> traffic;
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
        const float a = static_cast<float>(i) * 2.39996f, r = 30 + 3.5f * static_cast<float>(i);
        traffic.push_back({car.x + r * std::cos(a), car.y, car.z + r * std::sin(a)});
    }
    const int part = static_cast<int>(state.range(1));
    const bool moving = state.range(2) != 0;
    CanvasDrawList list;
    std::vector<Vec3> moved = traffic;
    float yaw = 90;
    Vec3 at = car;
    int frame = 0;
    for (auto _ : state) {
        if (moving) {
            // About 140 km/h, turning a little, the traffic keeping pace; back to the start every
            // 100 frames so the car stays among the lanes.
            const float step = static_cast<float>(frame++ % 100);
            yaw = 90 + 0.05f * step;
            at.x = car.x + 0.65f * step;
            for (std::size_t i = 0; i < traffic.size(); ++i) moved[i].x = traffic[i].x + 0.6f * step;
        }
        if (part & 1) map->draw(lanes, at, yaw, moved);
        if (part & 2) benchmark::DoNotOptimize(list.update(engine).data());
    }
    state.counters["dots"] = map->trafficDots();
    state.counters["strokes"] = map->laneStrokes();
}

// The second argument: 1 the map alone, 2 the canvas alone, 3 both; the third: whether the car
// moves from frame to frame (so the map is drawn anew each time) or stands.
BENCHMARK(BM_DriversScreen)
    ->Args({400, 3, 0})
    ->Args({400, 1, 0})
    ->Args({400, 2, 0})
    ->Args({400, 3, 1})
    ->Args({400, 1, 1})
    ->Args({400, 2, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace freerun
