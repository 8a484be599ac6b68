/*
 * Plays a scene for 60 seconds in the headless binary, then judges it solely by the object dump
 * written to the test's temp folder. Each test checks the exit code first, then walks the dumped
 * objects, picks components by type name and compares their fields with thresholds. Nothing is
 * seen of the time in between.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/HeadlessBinary.h"

namespace freerun::test {
namespace {

/// The fields of the first component of `type` on a dumped object, or null.
const nlohmann::json* fieldsOf(const nlohmann::json& object, const std::string& type) {
    // The pointer returned leads into `object` itself, so it is good only while that JSON lives.
    for (auto& c : object["components"])
        if (c["type"] == type) return &c["fields"];
    return nullptr;
}

TEST_F(Headless, AfterAMinuteOfDrivingTrafficIsOnAndMoving) {
    // No release follows, so the key stays down to the end of the run.
    write("input.json", R"([{"at": 0.5, "key": "Z", "down": true}])");
    RunResult r = freerun(save() + "--scene FreeRun6 --seconds 60 --input " + path("input.json") + " --dump " +
                          path("d.json"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    int on = 0, moved = 0;
    for (auto& [path, o] : objects("d.json")) {
        // The cars are what ride the carts; their wheels and lamps below them do not count.
        if (!path.starts_with("/Traffic/") || !o["components"].is_array() || !fieldsOf(o, "Cart")) continue;
        // Inactive cars drop out before either count, so `moved` can't exceed `on`.
        if (!o["active"].get<bool>()) continue;
        ++on;
        const auto& cart = *fieldsOf(o, "Cart");
        const auto& off = *fieldsOf(o, "OC_Off");
        // With a StartPos of 200, a cart at 250 doesn't count but one at 250.5 does.
        if (cart["position"].get<double>() > off["StartPos"].get<double>() + 50) ++moved;
    }
    EXPECT_GE(on, 4) << "the group ahead of the start came on";
    EXPECT_GE(moved, 4) << "and went some way along its track";
}

TEST_F(Headless, TheComputerCarsGoRoundTheirLoopsAndThePatrolsReachTheirPoints) {
    RunResult r = freerun(save() + "--scene FreeRunAI --seconds 60 --dump " + path("d.json"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    int drivers = 0, patrols = 0, walkers = 0;
    for (auto& [path, o] : objects("d.json")) {
        for (auto& c : o["components"]) {
            if (c["type"] == "AI_Engine") {
                ++drivers;
                EXPECT_GE(c["fields"]["currentNode"].get<int>(), 5) << path << " has passed its first nodes";
            } else if (c["type"] == "Patrol") {
                ++patrols;
                EXPECT_NE(c["fields"]["destPoint"].get<int>(), 1) << path << " has moved on from its first point";
            } else if (c["type"] == "Waypoint_Pt") {
                ++walkers;
                EXPECT_GE(c["fields"]["currentWaypointIndex"].get<int>(), 1) << path << " reached its first point";
            }
        }
    }
    // The checks in the loop run only for components found; these minimums keep a dump without
    // them from passing.
    EXPECT_GE(drivers, 8);
    EXPECT_GE(patrols, 2);
    EXPECT_GE(walkers, 2);
}

}  // namespace
}  // namespace freerun::test
