#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/world/RoadNetwork.h"
#include "tests/support/BarrierRoad.h"
#include "tests/support/CarFixture.h"
#include "tests/support/RoadFiles.h"

namespace freerun::test {
namespace {

constexpr float deck = 12;

/// The fixture's car on the barrier road, `across` metres from the barrier on the centre line,
/// facing `degrees` towards it from along the road, moving at `speed`.
struct BarrierRun {
    TempFolder folder;
    CarFixture f{1200, 90};
    /// The car's highest place, and how near it came to the barrier's side (largest z).
    float highest = 0, nearest = -1e9f;

    BarrierRun(float across, float degrees, float speed) {
        addMapNetwork(*f.world.engine, folder.write("Deck.xodr", barrierRoadText()));
        f.body->setPosition({100, deck + 0.1f, -across});
        f.body->setRotation(Quat::euler({0, 90 - degrees, 0}));
        f.settle(1);
        const float rad = degrees * std::numbers::pi_v<float> / 180;
        f.body->setVelocity(Vec3{std::cos(rad), 0, std::sin(rad)} * speed);
    }
    /// Runs `seconds`, keeping `highest` and `nearest`.
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            f.steps(1);
            highest = std::max(highest, f.car->transform().position().y);
            nearest = std::max(nearest, f.car->transform().position().z);
        }
    }
    Vec3 position() const { return f.car->transform().position(); }
    Vec3 velocity() const { return f.body->velocity(); }
};

TEST(BarrierHold, AGlanceAt10DegreesAnd120KmhLeavesTheCarGoingAlongItAbove80Kmh) {
    BarrierRun r(3, 10, 120 / 3.6f);
    r.run(4);
    const Vec3 v = r.velocity();
    EXPECT_GE(v.magnitude() * 3.6f, 80);
    EXPECT_GT(v.x, 0.95f * v.magnitude()) << "along the barrier, not into it or back";
    EXPECT_NEAR(r.position().y, deck, 0.3f) << "on the deck";
    EXPECT_LT(r.nearest, -0.5f) << "never into the barrier";
    EXPECT_LT(r.highest, deck + 0.6f) << "never thrown up";
    EXPECT_GT(r.f.car->transform().up().y, 0.95f);
}

TEST(BarrierHold, SquareOnAt80KmhItStopsTheCarWithoutLaunchingIt) {
    BarrierRun r(8, 90, 80 / 3.6f);
    r.run(4);
    EXPECT_LT(r.velocity().magnitude(), 1);
    EXPECT_LT(r.nearest, -0.5f) << "never into the barrier";
    EXPECT_LT(r.highest, deck + 1) << "never thrown up";
    EXPECT_NEAR(r.position().y, deck, 0.3f) << "on the deck";
    EXPECT_GT(r.f.car->transform().up().y, 0.9f);
}

}  // namespace
}  // namespace freerun::test
