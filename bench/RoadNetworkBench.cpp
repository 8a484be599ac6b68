// A network of 30 winding, climbing, banked roads of about 2 km each (some 60 km in all): reading
// and building it, as the scene loader's worker does, and the physics world taking in every piece,
// as the first frame after the scene opens does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/world/RoadNetwork.h"

namespace freerun {
namespace {

constexpr int roadCount = 30;
constexpr int pointsPerRoad = 21;
constexpr float pointSpacing = 100;

/// Side by side, 120 m apart: each road sways 150 m either way, rises and falls 6 m, and banks
/// into its bends.
std::string networkText() {
    std::string text = R"({"roads": [)";
    for (int r = 0; r < roadCount; ++r) {
        std::string points, banking;
        for (int i = 0; i < pointsPerRoad; ++i) {
            float z = static_cast<float>(i) * pointSpacing;
            float phase = z / 300 + static_cast<float>(r);
            float x = static_cast<float>(r) * 400 + 150 * std::sin(phase);
            float y = 14 + 6 * std::sin(z / 500 + static_cast<float>(r));
            points += (i ? ", [" : "[") + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + "]";
            banking += (i ? ", " : "") + std::to_string(6 * std::sin(phase));
        }
        text += (r ? ", " : "") + std::string(R"({"name": "R)") + std::to_string(r) + R"(", "width": 12, "lanes": 3, )" +
                R"("points": [)" + points + R"(], "banking": [)" + banking + "]}";
    }
    return text + "]}";
}

double kilometres(const RoadBuilder::Result& built) {
    double metres = 0;
    for (const auto& road : built.roads) metres += road.length;
    return metres / 1000;
}

void BM_ParseAndBuildNetwork(benchmark::State& state) {
    const std::string text = networkText();
    double km = 0;
    std::size_t pieces = 0;
    for (auto _ : state) {
        RoadBuilder::Result built = RoadBuilder::build(RoadDescription::parse(text, "bench"));
        km = kilometres(built);
        pieces = built.pieces.size();
        benchmark::DoNotOptimize(built);
    }
    state.counters["km"] = km;
    state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_ParseAndBuildNetwork)->Unit(benchmark::kMillisecond);

/// The pieces' objects and colliders made on activation, then the first frame, in which the
/// physics world builds a Bullet tree over every piece's mesh, and the frame after it.
void BM_ActivateNetworkAndFirstFrame(benchmark::State& state) {
    const auto built = std::make_shared<const RoadBuilder::Result>(
        RoadBuilder::build(RoadDescription::parse(networkText(), "bench")));
    std::size_t triangles = 0;
    for (const auto& piece : built->pieces) triangles += piece.triangles.size() / 3;
    ComponentRegistry registry;
    double activateMs = 0, frameMs = 0, nextFrameMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>(Project{}, registry, "");
        engine->openScene(std::make_unique<Scene>("Bench", 0));
        PhysicsWorld::of(*engine);
        auto network = std::make_unique<RoadNetwork>();
        network->roads = {"Bench", built, nullptr, nullptr};
        GameObject& object = engine->createObject("Net");
        state.ResumeTiming();

        auto start = std::chrono::steady_clock::now();
        object.addComponent(std::move(network));
        auto activated = std::chrono::steady_clock::now();
        engine->frame(0.02);
        auto framed = std::chrono::steady_clock::now();
        engine->frame(0.02);
        auto framedAgain = std::chrono::steady_clock::now();
        activateMs += std::chrono::duration<double, std::milli>(activated - start).count();
        frameMs += std::chrono::duration<double, std::milli>(framed - activated).count();
        nextFrameMs += std::chrono::duration<double, std::milli>(framedAgain - framed).count();

        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["activate_ms"] = activateMs / n;
    state.counters["first_frame_ms"] = frameMs / n;
    state.counters["next_frame_ms"] = nextFrameMs / n;
    state.counters["pieces"] = static_cast<double>(built->pieces.size());
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_ActivateNetworkAndFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace freerun
