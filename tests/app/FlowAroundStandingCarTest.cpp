#include <gtest/gtest.h>

#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficFlow.h"
#include "tests/support/ShippedScene.h"

namespace freerun::test {
namespace {

// The player's car stands astride the line between two lanes, as after a spin: the heavy flow
// coming up behind it in either lane stops short of it or goes round it, and none runs into it.
TEST(FlowAroundStandingCar, ACarAstrideTwoLanesHoldsUpBoth) {
    ShippedScene run("FreeRun6", {{"TrafficDensity", 3, true}});
    GameObject* player = run.engine->findActiveTagged("Player");
    ASSERT_TRUE(player);
    const LaneGraph& lanes = run.lanes();
    const auto under = lanes.nearest(player->transform().position(), 5);
    ASSERT_TRUE(under);
    const LaneGraph::Lane& lane = lanes.lane(under->lane);
    const std::optional<LaneId> beside = lane.right ? lane.right : lane.left;
    ASSERT_TRUE(beside) << "the start is on a road of two lanes or more";
    const LanePose pose = lanes.pose(under->lane, under->distance);
    const float across = lanes.width(under->lane, under->distance) / 2 * (lane.right ? 1.0f : -1.0f);
    const Vec3 astride = pose.position + pose.right * across + Vec3{0, 0.6f, 0};
    const Quat heading = Quat::euler({0, pose.yawDegrees, 0});
    Rigidbody& body = *player->getComponent<Rigidbody>();

    const TrafficFlow& flow = *run.engine->findAll<TrafficFlow>().front();
    int heldUp = 0;
    for (int frame = 0; frame < 30 * 50; ++frame) {
        body.setPose(astride, heading);
        body.setVelocity({});
        body.setAngularVelocity({});
        run.engine->frame(0.02);
        for (const FlowCar& car : flow.model()->cars()) {
            ASSERT_FALSE(car.knocked) << "flow car " << car.id << " ran into the standing car at frame " << frame;
            const Vec3 d = flow.model()->poseOf(car).position - astride;
            const float behind = -Vec3::dot(d, pose.forward);
            if (car.speed < 0.5f && behind > 0 && behind < 15 && std::abs(Vec3::dot(d, pose.right)) < 6) ++heldUp;
        }
    }
    EXPECT_GT(heldUp, 0) << "some of the flow came up behind it and waited";
}

// The player's car runs into the back of a flow car, which stops, and then waits close behind
// it: the knocked car drives on after a few seconds rather than waiting for the player to go.
TEST(FlowAroundStandingCar, AKnockedCarWithThePlayerBehindItDrivesOn) {
    ShippedScene run("FreeRun6", {{"TrafficDensity", 2, true}});
    run.frames(5 * 50);
    GameObject* player = run.engine->findActiveTagged("Player");
    ASSERT_TRUE(player);
    Rigidbody& body = *player->getComponent<Rigidbody>();
    const TrafficFlow& flow = *run.engine->findAll<TrafficFlow>().front();
    const Vec3 start = player->transform().position();
    const FlowCar* hit = nullptr;
    for (const FlowCar& car : flow.model()->cars())
        if (!car.changingFrom && car.speed > 5 && (flow.model()->poseOf(car).position - start).magnitude() < 400) hit = &car;
    ASSERT_TRUE(hit) << "a flow car on its way near the start";
    const std::uint32_t id = hit->id;
    // Close behind its back: touching at first, then a few metres off, following it to a stop.
    auto holdBehind = [&](float gap) {
        const FlowCar& car = *flow.model()->car(id);
        const LanePose pose = flow.model()->poseOf(car);
        body.setPose(pose.position - pose.forward * (car.length / 2 + gap) + Vec3{0, 0.6f, 0}, Quat::euler({0, pose.yawDegrees, 0}));
        body.setVelocity({});
        body.setAngularVelocity({});
    };
    for (int frame = 0; frame < 25; ++frame) {
        holdBehind(1.0f);
        run.engine->frame(0.02);
    }
    ASSERT_TRUE(flow.model()->car(id)->knocked);
    bool drove = false;
    for (int frame = 0; frame < 15 * 50 && !drove; ++frame) {
        if (flow.model()->car(id)->knocked) holdBehind(5.0f);
        run.engine->frame(0.02);
        drove = !flow.model()->car(id)->knocked && flow.model()->car(id)->speed > 2;
    }
    EXPECT_TRUE(drove) << "the knocked car drove on with the player behind it";
}

}  // namespace
}  // namespace freerun::test
