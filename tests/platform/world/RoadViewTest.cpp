/*
 * Puts a car on a lane network from the test data and checks what the road view makes of its
 * place: three lines of text and outlines drawn as world lines. RoadViewWorld wires the view to
 * its panel and texts and runs a frame; the tests then press F3, move the car and read the
 * results. Changes show only after a frame has run, so each step is followed by one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/WorldLines.h"
#include "platform/ui/Text.h"
#include "platform/world/RoadNetwork.h"
#include "platform/world/RoadView.h"
#include "tests/support/RoadFiles.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

/// A network from the test data, a car tagged "Player" and the road view with its panel of three
/// lines, F3 not yet pressed.
struct RoadViewWorld {
    // Declared first because members are initialised in this order, and the references below come
    // from objects made in this world.
    TestEngine world;
    RoadNetwork& network;
    GameObject& car;
    GameObject& panel;
    Text *lane, *distance, *junction;

    explicit RoadViewWorld(const std::string& file, Vec3 at)
        : network(addMapNetwork(*world.engine, std::string(FREERUN_TEST_DATA) + "/roads/" + file)),
          car(world.object("Car", at)),
          panel(world.object("Panel")) {
        car.setTag("Player");
        lane = &TestEngine::add<Text>(world.object("Lane", {}, &panel));
        distance = &TestEngine::add<Text>(world.object("Distance", {}, &panel));
        junction = &TestEngine::add<Text>(world.object("Junction", {}, &panel));
        // The view gets all its references before it joins an object, so its first frame already
        // finds them set.
        auto view = std::make_unique<RoadView>();
        view->network = &network;
        view->panel = &panel;
        view->laneLine = lane;
        view->distanceLine = distance;
        view->junctionLine = junction;
        world.object("RoadView").addComponent(std::move(view));
        world.frames(1);
    }
    // One frame with the key down and one with it up, so that the next call counts as a new press.
    void pressF3() {
        world.engine->keyboard().setKey("F3", true);
        world.frames(1);
        world.engine->keyboard().setKey("F3", false);
        world.frames(1);
    }
    const std::vector<WorldLines::Line>& lines() { return world.engine->system<WorldLines>().lines(); }
    // The lane must exist in section 0 of the road: the result of the search is dereferenced
    // unchecked.
    LaneId laneOf(const std::string& road, int number) const { return *network.laneGraph()->find(road, 0, number); }
};

TEST(RoadView, TellsTheLaneTheDistanceAlongItAndTheJunctionUnderTheCar) {
    struct Case {
        const char* what;
        Vec3 car;
        const char* road;  // the lane's road, none for a car off the lanes
        // Where a road is given, the lane text lacks its beginning, "Lane" and the id, which is
        // looked up in the graph and put in front.
        std::string laneText, distanceText, junctionText;
    };
    const Case cases[] = {
        {"on a road", {-50, 0.3f, -1.75f}, "1", ": road 1 (West), section 0, lane -1, driving", "50.0 m along it, of 100.0 m",
         "No junction"},
        {"in a junction", {6, 0.3f, -1.75f}, "101", ": road 101, section 0, lane -1, driving", "6.0 m along it, of 20.0 m",
         "Junction 100 (T)"},
        {"off the lanes", {0, 0.3f, 60}, nullptr, "No lane under the car", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so the panel starts put away each time.
        RoadViewWorld v("Junction.xodr", c.car);
        EXPECT_FALSE(v.panel.activeSelf()) << "put away until F3";
        v.pressF3();
        ASSERT_TRUE(v.panel.activeSelf());
        const std::string laneText = c.road ? "Lane " + std::to_string(v.laneOf(c.road, -1)) + c.laneText : c.laneText;
        EXPECT_EQ(v.lane->text, laneText);
        EXPECT_EQ(v.distance->text, c.distanceText);
        EXPECT_EQ(v.junction->text, c.junctionText);
        EXPECT_EQ(v.lines().empty(), c.road == nullptr);
    }
}

TEST(RoadView, OutlinesTheWayAheadAndTheLanesBesideItUntilPutAway) {
    RoadViewWorld v("OnRamp.xodr", {50, 0.3f, -1.75f});
    v.pressF3();
    float ownEnd = 0;
    int beside = 0;
    for (const WorldLines::Line& l : v.lines()) {
        for (const Vec3 p : {l.from, l.to}) {
            EXPECT_NEAR(p.y, RoadView::outlineLift, 1e-3f);
            // Nothing is drawn behind the car, which stands at x 50.
            EXPECT_GE(p.x, 50 - 1e-3f);
        }
        // Blue tells the lanes beside from the car's own, whose edges lie at z 0 and -3.5, with
        // the car midway at -1.75.
        if (l.color.b > 0.5f) {
            // The lanes beside the car's run its way: to its right, from 3.5 m out.
            ++beside;
            EXPECT_LT(l.from.z, -3.5f + 1e-3f);
        } else {
            EXPECT_TRUE(std::abs(l.from.z) < 1e-3f || std::abs(l.from.z + 3.5f) < 1e-3f) << l.from.z;
            ownEnd = std::max(ownEnd, l.to.x);
        }
    }
    EXPECT_NEAR(ownEnd, 50 + RoadView::outlineAhead, 1e-2f);
    // Without this, the check on the lanes beside would pass even if none were drawn.
    EXPECT_GT(beside, 0);

    // Driven on, the outlines move with the car.
    v.car.transform().setPosition({150, 0.3f, -1.75f});
    v.world.frames(1);
    EXPECT_GE(std::min_element(v.lines().begin(), v.lines().end(), [](auto& a, auto& b) { return a.from.x < b.from.x; })->from.x,
              150 - 1e-3f);

    v.pressF3();
    EXPECT_FALSE(v.panel.activeSelf());
    EXPECT_TRUE(v.lines().empty());
}

}  // namespace
}  // namespace freerun::test
