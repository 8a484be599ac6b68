#include <gtest/gtest.h>

#include <sstream>

#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/PointerInput.h"
#include "tests/support/CourseStartRun.h"
#include "tests/support/DeckProbe.h"

namespace freerun::test {
namespace {

class AcceleratorAlone : public ::testing::TestWithParam<std::size_t> {};

/// GO held and nothing else, among the scene's own traffic groups but with the flow off (its
/// cars would stop in the car's way and hold it there): the car runs into the barriers and grinds
/// along them, and they hold it on the deck the whole time, the right way up.
TEST_P(AcceleratorAlone, ForThreeMinutesFromEachStartKeepsTheCarOnTheDeckAndUpright) {
    CourseStartRun r(GetParam(), {ShippedScene::noFlow});
    r.run.engine->system<PointerInput>().pressObject(r.run.find("/HUD/Accel"));
    int offDeck = 0, tipped = 0;
    float lowest = r.car.transform().position().y, highest = lowest;
    for (int step = 0; step < 180 * 50; ++step) {
        r.run.frames(1);
        if (step % 10 != 0) continue;
        const Vec3 p = r.car.transform().position();
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        std::ostringstream at;
        at << step * 0.02f << " s, at (" << p.x << ", " << p.y << ", " << p.z << ")";
        if (!deckBelow(*r.run.engine, r.roads, p + Vec3{0, 1, 0}) && ++offDeck <= 3) ADD_FAILURE() << "off the deck at " << at.str();
        if (r.car.transform().up().y < 0.9f && ++tipped <= 3) ADD_FAILURE() << "tipped over at " << at.str();
    }
    EXPECT_EQ(offDeck, 0);
    EXPECT_EQ(tipped, 0);
    EXPECT_EQ(PhysicsWorld::of(*r.run.engine).nonFiniteResets(), 0);
}

INSTANTIATE_TEST_SUITE_P(CourseStarts, AcceleratorAlone, ::testing::Range<std::size_t>(0, 13),
                         [](const auto& info) { return CourseStartRun::nameOf(info.param); });

}  // namespace
}  // namespace freerun::test
