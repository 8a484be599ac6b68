/*
 * Checks where a car starts on a map, first as a computed pose, then with a car in a stepped
 * world. The second test takes its reference pose from startOf, so it relies on the first, which
 * compares startOf with the lane graph's own pose.
 */
#include <gtest/gtest.h>

#include "platform/world/LaneStart.h"
#include "platform/world/OpenDriveMap.h"
#include "tests/support/CarFixture.h"
#include "tests/support/RoadFiles.h"

namespace freerun::test {
namespace {

const std::string fixtures = std::string(FREERUN_TEST_DATA) + "/roads/netconvert/";

TEST(LaneStart, IsTheFirstDrivingLaneOfTheLongestRoadInItsDirectionOfTravel) {
    struct Case {
        const char* file;
        const char* road;
    };
    // The stretch between the ramps (849 m), the first arm of those 492.8 m long, the first
    // arm of the roundabout.
    for (const Case& c : {Case{"MotorwayRamps.xodr", "61"}, Case{"FourWayJunction.xodr", "50"}, Case{"Roundabout.xodr", "80"}}) {
        const OpenDriveMap map = OpenDriveMap::read(fixtures + c.file, ReadMode::tolerant);
        const auto start = LaneStart::startOf(map);
        ASSERT_TRUE(start) << c.file;
        const LaneId lane = *map.lanes().find(c.road, 0, -1);
        const LanePose expected = map.lanes().pose(lane, 0);
        EXPECT_LT((start->position - expected.position).magnitude(), 1e-3f) << c.file;
        // For unit vectors, a dot product above 0.9999 means headings within about 0.8 degrees.
        EXPECT_GT(Vec3::dot(start->forward, expected.forward), 0.9999f) << c.file;
    }
    // A map without roads yields an empty result, not a default pose.
    EXPECT_FALSE(LaneStart::startOf(OpenDriveMap::parse("<OpenDRIVE><header/></OpenDRIVE>", "empty.xodr", ReadMode::tolerant)));
}

TEST(LaneStart, PutsTheCarThereAtAStandstillAndItSettlesOnTheDeck) {
    CarFixture f;
    RoadNetwork& network = addMapNetwork(*f.world.engine, fixtures + "MotorwayRamps.xodr");
    // About 7 m/s beforehand, so the standstill below is not just that of a car that never moved.
    f.body->setVelocity({5, 0, 5});
    f.add<LaneStart>([&](LaneStart& s) { s.network = &network; });
    const LanePose start = *LaneStart::startOf(*network.openDrive());
    f.steps(1);
    EXPECT_LT((f.car->transform().position() - start.position).magnitude(), 0.7f);
    f.settle();
    const Vec3 at = f.car->transform().position();
    EXPECT_NEAR(at.y, start.position.y, 0.15f) << "on the deck 12 m up, not the ground";
    // Height is zeroed on both sides, leaving only horizontal drift.
    EXPECT_LT((Vec3{at.x, 0, at.z} - Vec3{start.position.x, 0, start.position.z}).magnitude(), 0.3f);
    EXPECT_GT(Vec3::dot(f.car->transform().forward(), start.forward), 0.999f);
    EXPECT_LT(f.speed(), 0.05f);
}

}  // namespace
}  // namespace freerun::test
