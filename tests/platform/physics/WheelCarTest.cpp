#include <gtest/gtest.h>

#include "platform/physics/PhysicsWorld.h"
#include "tests/support/CarFixture.h"

namespace freerun::test {
namespace {

TEST(WheelCar, SettlesUprightOnItsSprings) {
    CarFixture f;
    f.settle(3);
    EXPECT_LT(f.speed(), 0.01f);
    Vec3 p = f.car->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-3);
    EXPECT_NEAR(p.z, 0, 1e-3);
    EXPECT_GT(f.car->transform().up().y, 0.9999f);
    for (WheelCollider* w : f.wheels) {
        EXPECT_TRUE(w->isGrounded());
        EXPECT_GT(w->compression(), 0.02f);
        EXPECT_LT(w->compression(), w->suspensionDistance);
    }
}

TEST(WheelCar, MotorTorqueDrivesForwardAndSteeringTurns) {
    CarFixture f;
    f.settle();
    for (WheelCollider* w : f.wheels) w->motorTorque = 800;
    f.steps(250);
    Vec3 p = f.car->transform().position();
    EXPECT_GT(p.z, 10);
    EXPECT_NEAR(p.x, 0, 0.5);
    f.frontLeft().steerAngle = 20;
    f.frontRight().steerAngle = 20;
    f.steps(100);
    Vec3 q = f.car->transform().position();
    EXPECT_GT(q.x, p.x + 1);
    EXPECT_GT(f.car->transform().up().y, 0.95f);
}

}  // namespace
}  // namespace freerun::test
