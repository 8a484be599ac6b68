#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Drawing.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/OpenDriveMap.h"
#include "script/run/CarReset.h"
#include "script/run/MiniMap.h"
#include "tests/support/CanvasProject.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

/// A motorway running east along z = 0, two lanes each way, and a deck 8 m up crossing it
/// northwards at x = 150.
const OpenDriveMap& twoLevels() {
    static const OpenDriveMap map =
        OpenDriveMap::read(std::string(FREERUN_TEST_DATA) + "/roads/OnRamp.xodr", ReadMode::strict);
    return map;
}

class Map : public ::testing::Test {
protected:
    Map() {
        GameObject& panel = t.object("Panel");
        auto& rect = TestEngine::add<RectTransform>(panel);
        rect.setSizeDelta({220, 220});
        drawing = &TestEngine::add<Drawing>(panel);
        map = &TestEngine::add<MiniMap>(t.object("Map"));
        map->drawing = drawing;
        map->panel = &panel;
    }
    TestEngine t{"", canvasProject()};
    Drawing* drawing = nullptr;
    MiniMap* map = nullptr;
};

// On the deck above the motorway: its own level drawn over the motorway below, the car in the
// middle, the traffic and the course starts within reach as dots.
TEST_F(Map, DrawsTheLevelsInHeightOrderWithTheCarsOwnOnTop) {
    const Vec3 car{150, 8.5f, 10};
    map->draw(twoLevels().lanes(), car, 0, {{160, 0, 0}, {300, 0, -5}, {5000, 0, 0}});
    EXPECT_GT(map->laneStrokes(), 10);
    EXPECT_EQ(map->trafficDots(), 2) << "the far car is off the map";
    EXPECT_EQ(map->startMarkers(), 2) << "the central circuit's two starts lie within 1.5 km";
    const auto& shapes = drawing->shapes();
    ASSERT_EQ(shapes.size(), static_cast<std::size_t>(map->laneStrokes() + 2 + 2 + 1));
    const int strokes = map->laneStrokes();
    EXPECT_EQ(shapes[0].color, map->otherLevelColor) << "the motorway below comes first";
    EXPECT_EQ(shapes[static_cast<std::size_t>(strokes - 1)].color, map->ownLevelColor) << "the car's deck last";
    EXPECT_EQ(shapes.back().color, map->carColor);

    // North-up, the overpass runs straight up the map through the car.
    const auto& last = shapes[static_cast<std::size_t>(strokes - 1)].corners;
    EXPECT_NEAR(last[0].x, last[1].x, 1e-3) << "a north-south stroke";
}

TEST_F(Map, HeadingUpTurnsTheMapSoTheCarPointsUp) {
    map->headingUp = true;
    map->draw(twoLevels().lanes(), {100, 0.5f, -1.75f}, 90, {{150, 0, -1.75f}});
    // The car faces east; a car 50 m east of it shows straight above it.
    const auto& dot = drawing->shapes()[static_cast<std::size_t>(map->laneStrokes() + map->startMarkers())].corners;
    const Vec2 middle = (dot[0] + dot[2]) / 2;
    EXPECT_NEAR(middle.x, 0, 1e-3);
    EXPECT_NEAR(middle.y, 50 * 110 / 1500.0f, 1e-3);
}

// The map is drawn anew only when something it shows has changed: the car's place or heading,
// the traffic, the orientation.
TEST_F(Map, DrawsAgainOnlyWhenWhatItShowsChanges) {
    const LaneGraph& lanes = twoLevels().lanes();
    const Vec3 car{100, 0.5f, -1.75f};
    std::vector<Vec3> traffic{{150, 0, -1.75f}};
    map->draw(lanes, car, 90, traffic);
    const std::uint64_t drawn = drawing->revision();
    const Vec2 first = drawing->shapes()[0].corners[0];
    map->draw(lanes, car, 90, traffic);
    EXPECT_EQ(drawing->revision(), drawn) << "the same view: left as it was";

    map->draw(lanes, car + Vec3{10, 0, 0}, 90, traffic);
    EXPECT_NE(drawing->revision(), drawn);
    EXPECT_NEAR(drawing->shapes()[0].corners[0].x, first.x - 10 * 110 / 1500.0f, 1e-3) << "the roads slide under the car";

    const std::uint64_t moved = drawing->revision();
    traffic[0].z += 5;
    map->draw(lanes, car + Vec3{10, 0, 0}, 90, traffic);
    EXPECT_NE(drawing->revision(), moved) << "a traffic car moved";

    const std::uint64_t before = drawing->revision();
    map->headingUp = true;
    map->draw(lanes, car + Vec3{10, 0, 0}, 90, traffic);
    EXPECT_NE(drawing->revision(), before) << "turned heading-up";
}

struct ResetCase {
    const char* name;
    Vec3 position, forward;
    std::vector<Vec3> traffic;
    float wantYaw;        // the lane's heading it lands on
    float wantHeight;     // its deck
};

class Reset : public ::testing::TestWithParam<ResetCase> {};

TEST_P(Reset, PutsTheCarOnALaneRunningItsWay) {
    const ResetCase& c = GetParam();
    TestEngine t;
    CarReset& reset = TestEngine::add<CarReset>(t.object("Reset"));
    const auto spot = reset.spotFor(twoLevels().lanes(), c.position, c.forward, c.traffic);
    ASSERT_TRUE(spot);
    EXPECT_NEAR(std::remainder(spot->yawDegrees - c.wantYaw, 360.0f), 0, 1) << "faces along the lane";
    EXPECT_NEAR(spot->position.y, c.wantHeight, 0.01f);
    EXPECT_NEAR(spot->up.y, 1, 1e-3) << "upright";
    for (Vec3 other : c.traffic) EXPECT_GE((other - spot->position).magnitude(), reset.clearance);
}

INSTANTIATE_TEST_SUITE_P(Table, Reset, ::testing::Values(
    // Beside the road, facing east: the eastbound carriageway, never the other one.
    ResetCase{"OffTheRoad", {100, 0, -30}, {1, 0, 0}, {}, 90, 0},
    ResetCase{"FacingWest", {100, 0, -30}, {-1, 0, 0}, {}, 270, 0},
    // On the westbound lanes but facing east: back on the eastbound ones.
    ResetCase{"OnTheWrongCarriageway", {100, 0.5f, 3}, {1, 0, 0}, {}, 90, 0},
    // Upside down, its nose still points east.
    ResetCase{"UpsideDown", {100, 1, -2}, {1, 0, 0}, {}, 90, 0},
    ResetCase{"InMidAir", {100, 40, -2}, {1, 0, 0}, {}, 90, 0},
    // Under the overpass's middle, facing north, on the ground far below it: the overpass.
    ResetCase{"UnderTheDeck", {151.75f, -20, 0}, {0, 0, 1}, {}, 0, 8},
    ResetCase{"NextToATrafficCar", {100, 0.5f, -1.75f}, {1, 0, 0}, {{102, 0.5f, -1.75f}, {108, 0.5f, -5.25f}}, 90, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace freerun::test
