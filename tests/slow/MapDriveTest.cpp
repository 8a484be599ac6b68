#include <gtest/gtest.h>

#include "tests/support/MapRuns.h"

namespace freerun::test {
namespace {

const std::string fixtures = std::string(FREERUN_TEST_DATA) + "/roads/netconvert/";

class MapDrive : public MapRun, public ::testing::WithParamInterface<const char*> {};

/// The FC on the touch controls, the accelerator held, on each network nobody here wrote. The
/// traffic is off: a car held at full throttle runs into whichever flow car comes to be ahead of it.
TEST_P(MapDrive, TheCarDrives300mOnTheDeck) {
    const std::string file = fixtures + GetParam();
    const Outcome o = drive(file, 20, "--pref TrafficDensity=0:int ");
    ASSERT_EQ(o.exitCode, 0) << o.out << o.errors;
    const Vec3 gone = o.car - o.start.position;
    EXPECT_GT(Vec3::dot(gone, o.start.forward), 300);
    EXPECT_LT(std::abs(Vec3::dot(gone, o.start.right)), 1);
    EXPECT_NEAR(o.car.y, o.start.position.y, 0.2f) << "still on the deck";
    const auto lane = OpenDriveMap::read(file, ReadMode::tolerant).lanes().nearest(o.car, 2);
    ASSERT_TRUE(lane) << "on a lane";
    EXPECT_LT(lane->gap, 1);
}

INSTANTIATE_TEST_SUITE_P(Netconvert, MapDrive, ::testing::Values("MotorwayRamps.xodr", "FourWayJunction.xodr", "Roundabout.xodr"),
                         [](const auto& info) { return std::string(info.param).substr(0, std::string(info.param).find('.')); });

}  // namespace
}  // namespace freerun::test
