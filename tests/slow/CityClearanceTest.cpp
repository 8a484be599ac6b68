/*
 * Loads the run scene through the engine, takes the city plan it laid out and measures it against
 * the road's solids, which are built separately from the shipped road file. Deck triangles,
 * barriers and pillars are turned into one list of solids, and each building problem found against
 * it becomes a failure. The city is then laid out a second time and compared with the first.
 */
#include <gtest/gtest.h>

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
#include "tests/platform/world/ClearanceCheck.h"

namespace freerun::test {
namespace {

/// The run scene's city, as the game lays it out, over the whole shipped network.
TEST(CityOnTheExpressway, StandsTenMetresClearOfEveryDeckBarrierAndPillarAndComesOutTheSameEachTime) {
    ComponentRegistry registry;
    registerPlatformComponents(registry);
    registerGameComponents(registry);
    Engine engine(readProjectFile(FREERUN_CONTENT_DIR "/project.json"), registry, FREERUN_CONTENT_DIR);
    engine.log().setSink([](const std::string&) {});
    engine.scenes().openNow("FreeRun6");
    const auto cities = engine.findAll<City>();
    ASSERT_EQ(cities.size(), 1u);
    const CityPlan& plan = cities.front()->plan();
    // Keeps the clearance check from passing merely because the city came out empty.
    ASSERT_GT(plan.buildings, 10000u);

    const OpenDriveMap map = OpenDriveMap::read(FREERUN_CONTENT_DIR "/roads/Expressway.xodr", ReadMode::strict);
    const DeckBuilder::Result built = DeckBuilder::build(map.network());
    std::vector<RoadSolid> solids;
    for (const DeckIndex::Triangle& t : built.decks->triangles()) solids.push_back(solidOf(t, DeckBuilder::slabDepth));
    for (const DeckBuilder::BarrierBox& b : built.barriers) solids.push_back(solidOf(b.box, "a barrier"));
    for (const PillarLayout::Column& c : built.columns) solids.push_back(solidOf(PillarLayout::box(c), "a pillar"));
    for (const std::string& problem : tooClose(plan, solids, ClearanceMap::clearance)) ADD_FAILURE() << problem;

    // Laid out again from the same fields, it is the same city.
    City& city = *cities.front();
    // Copied before the second layout, because plan is a reference into the city and would show
    // the new result, leaving nothing to compare. Of the solids themselves, just the first one's
    // upper corner is compared.
    const std::size_t buildings = plan.buildings, blocks = plan.blocks.size();
    const CityBox first = plan.blocks.front().solids.front();
    city.onFieldsRead();
    EXPECT_EQ(city.plan().buildings, buildings);
    EXPECT_EQ(city.plan().blocks.size(), blocks);
    EXPECT_EQ(city.plan().blocks.front().solids.front().max, first.max);
}

}  // namespace
}  // namespace freerun::test
