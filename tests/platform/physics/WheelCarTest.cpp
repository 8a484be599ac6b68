/*
 * Steps a sprung car through the physics world and checks how it stands, drives, steers, brakes
 * and slides. Each test builds its own CarFixture and lets it settle before touching velocity or
 * wheel settings, so that the springs coming to rest don't mix with the motion being measured. The
 * table at the end pairs one set-up per case with the range of speeds allowed afterwards.
 */
#include <gtest/gtest.h>

#include <functional>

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
        // Strictly between the two bounds: the spring carries load but has not run to the end of
        // its travel.
        EXPECT_GT(w->compression(), 0.02f);
        EXPECT_LT(w->compression(), w->suspensionDistance);
    }
}

TEST(WheelCar, MotorTorqueDrivesForwardAndSteeringTurns) {
    CarFixture f;
    f.settle();
    for (WheelCollider* w : f.wheels) w->motorTorque = 800;
    // At the table's rate of 100 steps to two seconds, this is five seconds of driving.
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

struct TyreCase {
    // Printed when a check fails. The tests themselves are named by index, since gtest names can't
    // hold the spaces in these texts.
    const char* what;
    std::function<void(CarFixture&)> setup;
    float minSpeed, maxSpeed;  // after two seconds
};

class Tyres : public ::testing::TestWithParam<TyreCase> {};

TEST_P(Tyres, GripBrakeAndRollAsTheirSettingsSay) {
    CarFixture f;
    f.settle();
    GetParam().setup(f);
    f.steps(100);
    EXPECT_GE(f.speed(), GetParam().minSpeed) << GetParam().what;
    EXPECT_LE(f.speed(), GetParam().maxSpeed) << GetParam().what;
    EXPECT_GT(f.car->transform().up().y, 0.99f) << GetParam().what;
}

void eachWheel(CarFixture& f, const std::function<void(WheelCollider&)>& set) {
    for (WheelCollider* w : f.wheels) set(*w);
}

INSTANTIATE_TEST_SUITE_P(Table, Tyres, ::testing::Values(
    TyreCase{"a free wheel rolls on", [](CarFixture& f) { f.body->setVelocity({0, 0, 10}); }, 9.9f, 10.1f},
    TyreCase{"brakes stop it", [](CarFixture& f) {
                 f.body->setVelocity({0, 0, 10});
                 eachWheel(f, [](WheelCollider& w) { w.brakeTorque = 2000; });
             }, 0, 0.05f},
    TyreCase{"sideways grip stops a slide", [](CarFixture& f) { f.body->setVelocity({5, 0, 0}); }, 0, 0.05f},
    TyreCase{"no sideways grip, no stop", [](CarFixture& f) {
                 f.body->setVelocity({5, 0, 0});
                 eachWheel(f, [](WheelCollider& w) { w.sidewaysFriction = 0; });
             }, 4.9f, 5.1f},
    TyreCase{"no forward grip, no drive", [](CarFixture& f) {
                 // The same torque takes the car more than 10 along z in the driving test, so here
                 // only the missing grip can hold it still.
                 eachWheel(f, [](WheelCollider& w) {
                     w.forwardFriction = 0;
                     w.motorTorque = 800;
                 });
             }, 0, 0.01f}
), [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace freerun::test
