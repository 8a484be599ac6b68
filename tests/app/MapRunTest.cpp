/*
 * Runs the freerun program on OpenDRIVE road files and judges it by its exit code, its printed
 * text and where the car ends up. The parameterised test drives on three networks and measures the
 * car's movement from its start. The other tests cover command lines that must be refused and the
 * map checker, which reports on a file through text and exit code alone.
 */
#include <gtest/gtest.h>

#include "tests/support/MapRuns.h"
#include "tests/support/RingRoad.h"

namespace freerun::test {
namespace {

const std::string fixtures = std::string(FREERUN_TEST_DATA) + "/roads/netconvert/";

class MapRunOf : public MapRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(MapRunOf, AnyNetworkOpensWithTheCarDrivingOffAlongItsStartLane) {
    const std::string file = fixtures + GetParam();
    const Outcome o = drive(file, 4);
    ASSERT_EQ(o.exitCode, 0) << o.out << o.errors;
    EXPECT_NE(o.out.find("opened scene \"MapRun\""), std::string::npos) << o.out;
    // What the tolerant read let pass goes to standard error, and the run goes on.
    EXPECT_NE(o.errors.find("warning: " + file + ": road \""), std::string::npos) << o.errors;
    EXPECT_EQ(o.out.find("warning:"), std::string::npos) << o.out;
    // Splitting the movement along the start's own axes lets the check hold whichever way the lane
    // points: over 10 forwards, under 0.5 to either side. It needs a start lane that runs nearly
    // straight over the distance driven.
    const Vec3 gone = o.car - o.start.position;
    EXPECT_GT(Vec3::dot(gone, o.start.forward), 10) << "drove on along the lane";
    EXPECT_LT(std::abs(Vec3::dot(gone, o.start.right)), 0.5f) << "and stayed in it";
    EXPECT_NEAR(o.car.y, o.start.position.y, 0.2f) << "on the deck";
}

// GoogleTest allows only letters, digits and underscores in a test name, so the generator cuts at
// the first dot: "Roundabout.xodr" gives "Roundabout".
INSTANTIATE_TEST_SUITE_P(Netconvert, MapRunOf, ::testing::Values("MotorwayRamps.xodr", "FourWayJunction.xodr", "Roundabout.xodr"),
                         [](const auto& info) { return std::string(info.param).substr(0, std::string(info.param).find('.')); });

TEST_F(Headless, MapTakesNoSceneAndSaysWhatIsWrongWithAFileItCannotRead) {
    RunResult both = freerun(save() + "--map " + fixtures + "Roundabout.xodr --scene FreeRun6 --frames 1");
    // A clash between options exits with 2; a map that is missing or was never named exits with 1.
    EXPECT_EQ(both.exitCode, 2) << both.out;
    EXPECT_NE(both.out.find("--map opens its own scene, MapRun; drop --scene"), std::string::npos) << both.out;
    RunResult missing = freerun(save() + "--map " + path("nowhere.xodr") + " --frames 1");
    EXPECT_EQ(missing.exitCode, 1) << missing.out;
    EXPECT_NE(missing.out.find(path("nowhere.xodr") + ": cannot read the file"), std::string::npos) << missing.out;
    RunResult alone = freerun(save() + "--scene MapRun --frames 1");
    EXPECT_EQ(alone.exitCode, 1) << alone.out;
    EXPECT_NE(alone.out.find("names with --map, and it names none"), std::string::npos) << alone.out;
}

TEST_F(Headless, CheckMapPrintsWhatIsWrongAndExitsOneIfAnythingIs) {
    RunResult roundabout = freerun("--check-map " + fixtures + "Roundabout.xodr");
    EXPECT_EQ(roundabout.exitCode, 1) << roundabout.out;
    EXPECT_NE(roundabout.out.find(fixtures + "Roundabout.xodr: road \"84\", laneSection 0, lane -1: turns with a radius of"),
              std::string::npos) << roundabout.out;
    // The exact count is pinned, so changing the checker's rules or the fixture can change it.
    EXPECT_NE(roundabout.out.find(fixtures + "Roundabout.xodr: 52 things wrong"), std::string::npos) << roundabout.out;

    write("ring.xodr", ringText());
    RunResult ring = freerun("--check-map " + path("ring.xodr"));
    EXPECT_EQ(ring.exitCode, 0) << ring.out;
    // Compares the whole output, so one extra line fails the test.
    EXPECT_EQ(ring.out, path("ring.xodr") + ": nothing wrong found\n");

    write("broken.xodr", "<OpenDRIVE><road id=");
    RunResult broken = freerun("--check-map " + path("broken.xodr"));
    EXPECT_EQ(broken.exitCode, 1) << broken.out;
    EXPECT_NE(broken.out.find("freerun: " + path("broken.xodr") + ": malformed XML"), std::string::npos) << broken.out;
}

}  // namespace
}  // namespace freerun::test
