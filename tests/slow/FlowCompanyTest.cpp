#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficFlow.h"
#include "platform/world/LaneRoute.h"
#include "tests/support/CourseStartRun.h"

namespace freerun::test {
namespace {

// The drive's speed, and how often it counts the cars around it (steps of 0.02 s).
constexpr float speed = 100 / 3.6f;
constexpr int sampleEvery = 500;

/// FreeRun6 at the normal density, the player's car carried along the lanes from the central
/// circuit's start at 100 km/h, taking the splits at random, for 20 km: at nine of every ten
/// 10-second looks round, three or more of the flow's cars are within 300 m of it.
TEST(FlowCompany, OverTwentyKilometresThePlayerMostlyHasThreeCarsWithin300m) {
    CourseStartRun r(0);
    TrafficFlow* flow = r.run.engine->findAll<TrafficFlow>().front();
    Rigidbody& body = *r.car.getComponent<Rigidbody>();
    const LaneGraph& lanes = r.run.lanes();
    const auto here = lanes.nearest(r.car.transform().position());
    ASSERT_TRUE(here);
    std::mt19937 chance(22);
    LaneRoute::Choices choices;
    choices.successor = [&](const LaneGraph::Lane& lane) {
        return std::uniform_int_distribution<std::size_t>(0, lane.successors.size() - 1)(chance);
    };
    LaneRoute way(lanes, here->lane, here->distance, choices);
    int samples = 0, inCompany = 0;
    float along = 0;
    for (int step = 1; along < 20'000; ++step) {
        along += speed * 0.02f;
        way.extend(along + 100);
        ASSERT_FALSE(way.ended() && along > way.length()) << "the way ended " << along << " m on";
        const LanePose pose = way.pose(along);
        body.setPosition(pose.position + pose.up * 0.6f);
        body.setRotation(Quat::euler({0, pose.yawDegrees, 0}));
        body.setVelocity(pose.forward * speed);
        body.setAngularVelocity({});
        r.run.frames(1);
        if (step % sampleEvery != 0) continue;
        ++samples;
        int near = 0;
        for (Vec3 car : flow->positions()) near += (car - pose.position).magnitude() < 300 ? 1 : 0;
        inCompany += near >= 3 ? 1 : 0;
    }
    EXPECT_GE(inCompany * 10, samples * 9) << inCompany << " of " << samples << " looks found three cars within 300 m";
}

}  // namespace
}  // namespace freerun::test
