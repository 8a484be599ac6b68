// The traffic flow's own step on the shipped expressway: 100, 200, 400 and 800 cars spread over
// its lanes, each following, changing lanes and taking exits, one 50 Hz physics step each
// iteration. The goal: 400 cars in under 0.5 ms a step, the cost growing with the cars and no
// faster.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/traffic/TrafficModel.h"
#include "platform/world/OpenDriveMap.h"

namespace freerun {
namespace {

const OpenDriveMap& expressway() {
    static const OpenDriveMap map = OpenDriveMap::read(FREERUN_CONTENT_DIR "/roads/Expressway.xodr", ReadMode::strict);
    return map;
}

void BM_TrafficStep(benchmark::State& state) {
    const LaneGraph& lanes = expressway().lanes();
    std::mt19937 random(7);
    TrafficModel model(lanes, [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); });
    const int wanted = static_cast<int>(state.range(0));
    IntelligentDriver driver;
    for (int tries = 0; static_cast<int>(model.cars().size()) < wanted && tries < wanted * 20; ++tries) {
        const LaneId lane = static_cast<LaneId>(random() % lanes.lanes().size());
        const float along = static_cast<float>(random() % 1000) / 1000 * lanes.lane(lane).length;
        model.add(lane, along, 25, driver, 0.9f, 4.5f);
    }
    // A minute of driving first, so lane changes and exits are under way.
    for (int i = 0; i < 3000; ++i) model.step(0.02f, {});
    for (auto _ : state) model.step(0.02f, {});
    state.counters["cars"] = static_cast<double>(model.cars().size());
}

BENCHMARK(BM_TrafficStep)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace freerun
