// Laying out the run scene's city over the shipped expressway, as the loader's worker does once
// the scene's fields are read: the goal is under 300 ms. And the part the road network's load
// adds for it, the map of how high things may stand clear of the decks, barriers and pillars.
#include <benchmark/benchmark.h>

#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/world/City.h"
#include "platform/world/ClearanceMap.h"
#include "platform/world/DeckBuilder.h"
#include "platform/world/OpenDriveMap.h"
#include "script/GameComponents.h"

namespace freerun {
namespace {

void BM_LayOutTheRunScenesCity(benchmark::State& state) {
    ComponentRegistry registry;
    registerPlatformComponents(registry);
    registerGameComponents(registry);
    Engine engine(readProjectFile(FREERUN_CONTENT_DIR "/project.json"), registry, FREERUN_CONTENT_DIR);
    engine.log().setSink([](const std::string&) {});
    engine.scenes().openNow("FreeRun6");
    City& city = *engine.findAll<City>().front();
    // A new seed each time, so each city is laid out afresh rather than found as already made.
    for (auto _ : state) {
        ++city.seed;
        city.onFieldsRead();
        benchmark::DoNotOptimize(city.batches().data());
    }
    state.counters["buildings"] = static_cast<double>(city.plan().buildings);
    state.counters["blocks"] = static_cast<double>(city.plan().blocks.size());
    std::size_t instances = 0;
    for (const auto& batch : city.batches()) instances += batch.instances.size();
    state.counters["instances"] = static_cast<double>(instances);
    state.counters["batches"] = static_cast<double>(city.batches().size());
}
BENCHMARK(BM_LayOutTheRunScenesCity)->Unit(benchmark::kMillisecond);

void BM_ClearanceMapOfTheExpressway(benchmark::State& state) {
    const OpenDriveMap map = OpenDriveMap::read(FREERUN_CONTENT_DIR "/roads/Expressway.xodr", ReadMode::strict);
    const DeckBuilder::Result built = DeckBuilder::build(map.network());
    for (auto _ : state) {
        ClearanceMap clearance;
        clearance.keepClearOf(*built.decks, DeckBuilder::slabDepth);
        for (const DeckBuilder::BarrierBox& barrier : built.barriers) clearance.keepClearOf(barrier.box);
        for (const PillarLayout::Column& column : built.columns) clearance.keepClearOf(PillarLayout::box(column));
        benchmark::DoNotOptimize(clearance.footprint());
    }
}
BENCHMARK(BM_ClearanceMapOfTheExpressway)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace freerun
