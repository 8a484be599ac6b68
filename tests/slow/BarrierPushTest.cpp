#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/world/RoadNetwork.h"
#include "tests/support/BarrierRoad.h"
#include "tests/support/CarFixture.h"
#include "tests/support/RoadFiles.h"

namespace freerun::test {
namespace {

constexpr float deck = 12;
// A car grinding along the barrier moves on at a walk; this is more than it covers.
constexpr float roadLength = 3000;

/// A car held against the barrier by its driver for three minutes, at `degrees` to it: full power,
/// and unless it is square on, the front wheels turned into the barrier, so it grinds along it.
class BarrierPush : public ::testing::TestWithParam<float> {};

TEST_P(BarrierPush, ForThreeMinutesKeepsTheCarOnTheDeck) {
    const float degrees = GetParam();
    TempFolder folder;
    CarFixture f(1200, 90 - degrees);
    addMapNetwork(*f.world.engine, folder.write("Deck.xodr", barrierRoadText(roadLength)));
    f.body->setPosition({100, deck + 0.1f, -3});
    f.settle(1);
    const float steer = degrees < 90 ? -30.0f : 0.0f;
    float nearest = -1e9f, lowest = 1e9f, highest = -1e9f;
    for (int step = 0; step < 180 * 50; ++step) {
        for (WheelCollider* w : f.wheels) w->motorTorque = 600;
        f.frontLeft().steerAngle = f.frontRight().steerAngle = steer;
        f.steps(1);
        const Vec3 p = f.car->transform().position();
        nearest = std::max(nearest, p.z);
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        ASSERT_GT(p.x, 0) << "at " << step * 0.02f << " s";
        ASSERT_LT(p.x, roadLength) << "drove off the road's end at " << step * 0.02f << " s";
    }
    EXPECT_LT(nearest, -0.5f) << "its middle never reached the barrier";
    EXPECT_GT(lowest, deck - 0.3f) << "it never sank";
    EXPECT_LT(highest, deck + 1) << "it never climbed the barrier";
    EXPECT_GT(f.car->transform().up().y, 0.8f);
    EXPECT_TRUE(f.frontLeft().isGrounded() || f.frontRight().isGrounded());
}

INSTANTIATE_TEST_SUITE_P(Angles, BarrierPush, ::testing::Values(30.0f, 90.0f),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "Degrees"; });

}  // namespace
}  // namespace freerun::test
