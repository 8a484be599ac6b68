// A 60 km loop of OpenDRIVE road with four lanes each way, written as a file's text: reading it
// into roads and a lane graph, as the scene loader's worker will, and asking the graph for the
// lanes nearest 10,000 points on and around its decks, as traffic and the car reset do.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "bench/LoopNetwork.h"
#include "platform/world/OpenDriveMap.h"

namespace freerun {
namespace {

using bench::networkText;
using bench::roadCount;
using bench::roadLength;

void BM_ReadNetwork(benchmark::State& state) {
    const std::string text = networkText();
    std::size_t lanes = 0, warnings = 0;
    for (auto _ : state) {
        OpenDriveMap map = OpenDriveMap::parse(text, "loop.xodr", ReadMode::strict);
        lanes = map.lanes().lanes().size();
        warnings = map.warnings().size();
        benchmark::DoNotOptimize(map);
    }
    state.counters["km"] = roadCount * roadLength / 1000;
    state.counters["lanes"] = static_cast<double>(lanes);
    state.counters["warnings"] = static_cast<double>(warnings);
    state.counters["kB"] = static_cast<double>(text.size()) / 1024;
}
BENCHMARK(BM_ReadNetwork)->Unit(benchmark::kMillisecond);

/// 10,000 points beside, on and a little above random lanes, as cars stand on them.
void BM_NearestLanes10000(benchmark::State& state) {
    const OpenDriveMap map = OpenDriveMap::parse(networkText(), "loop.xodr", ReadMode::strict);
    const LaneGraph& graph = map.lanes();
    std::mt19937 random(16);
    std::vector<Vec3> points;
    for (int i = 0; i < 10000; ++i) {
        const auto id = static_cast<LaneId>(std::uniform_int_distribution<std::size_t>(0, graph.lanes().size() - 1)(random));
        const LanePose pose = graph.pose(id, std::uniform_real_distribution<float>(0, graph.lane(id).length)(random));
        const float across = std::uniform_real_distribution<float>(-2.5f, 2.5f)(random);
        const float above = std::uniform_real_distribution<float>(0, 1.5f)(random);
        points.push_back(pose.position + pose.right * across + pose.up * above);
    }
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const Vec3& p : points) found += graph.nearest(p).has_value();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_NearestLanes10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace freerun
