#include <gtest/gtest.h>

#include <string>

#include "platform/core/FieldEdit.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "script/AI/AI_rotate.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

/// A body floating without gravity, far from anything, at a pose of `euler` degrees, moving at
/// `velocity`; nothing but AI_rotate turns or pushes it.
struct FloatingCar {
    TestEngine t;
    GameObject& car = t.engine->createObject("Car");
    Rigidbody* body = nullptr;

    FloatingCar(Vec3 euler, Vec3 velocity, float maxHundle, float bottomSpeed, float bottomSpeed2, float backSpeed) {
        car.setActive(false);
        car.transform().setLocalEulerAngles(euler);
        body = &static_cast<Rigidbody&>(car.addComponent(std::make_unique<Rigidbody>()));
        body->useGravity = false;
        car.addComponent(std::make_unique<BoxCollider>());
        auto made = std::make_unique<AI_rotate>();
        made->BackSpeed = backSpeed;
        Component& rotate = car.addComponent(std::move(made));
        car.setActive(true);
        editField(rotate, "MaxHundle", maxHundle);
        editField(rotate, "BottomSpeed", bottomSpeed);
        editField(rotate, "BottomSpeed2", bottomSpeed2);
        body->setVelocity(velocity);
    }
};

struct TurnCase {
    const char* what;
    Vec3 velocity;
    float bottomSpeed;
    int steps;
    float turned;  // degrees about the car's own up axis
};

class Turning : public ::testing::TestWithParam<TurnCase> {};

TEST_P(Turning, TurnsAboutItsOwnUpAxisEachStepAtOrBelowBottomSpeed) {
    const Vec3 tilt{20, 0, 0};  // pitched, so that its own up axis is not the world's
    FloatingCar w(tilt, GetParam().velocity, 2, GetParam().bottomSpeed, -1, 0);
    w.t.frames(GetParam().steps, 0.02);
    Quat expected = Quat::euler(tilt) * Quat::angleAxis(GetParam().turned, {0, 1, 0});
    EXPECT_NEAR((w.car.transform().forward() - expected * Vec3{0, 0, 1}).magnitude(), 0, 1e-4) << GetParam().what;
    EXPECT_NEAR((w.car.transform().up() - expected * Vec3{0, 1, 0}).magnitude(), 0, 1e-4) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Table, Turning, ::testing::Values(
    TurnCase{"standing still, one second of steps", {0, 0, 0}, 1, 50, 100},
    TurnCase{"exactly at BottomSpeed", {3, 0, 4}, 5, 10, 20},
    TurnCase{"just above BottomSpeed", {3, 0, 4}, 4.99f, 10, 0},
    TurnCase{"BottomSpeed 0, standing exactly still", {0, 0, 0}, 0, 10, 20},
    TurnCase{"BottomSpeed 0, creeping", {0, 0, 0.001f}, 0, 10, 0}));

struct PushCase {
    const char* what;
    Vec3 velocity;
    float bottomSpeed2;
    float maxHundle;  // turned first while at or below a BottomSpeed of 1
    Vec3 after;       // the velocity after one step of 0.02 s
};

class Pushing : public ::testing::TestWithParam<PushCase> {};

TEST_P(Pushing, PushesAlongTheFacingAfterTheTurnByBackSpeedTimesTheStepAsAnAcceleration) {
    FloatingCar w({0, 0, 0}, GetParam().velocity, GetParam().maxHundle, 1, GetParam().bottomSpeed2, -500);
    w.t.frames(1, 0.02);
    EXPECT_NEAR((w.body->velocity() - GetParam().after).magnitude(), 0, 1e-5) << GetParam().what;
}

// -500 × 0.02 is 10 m/s² backwards, 0.2 m/s over the step.
INSTANTIATE_TEST_SUITE_P(Table, Pushing, ::testing::Values(
    PushCase{"stalled", {0, 0, 0}, 1, 0, {0, 0, -0.2f}},
    PushCase{"stalled and turned a quarter right first", {0, 0, 0}, 1, 90, {-0.2f, 0, 0}},
    PushCase{"exactly at BottomSpeed2", {3, 0, 4}, 5, 0, {3, 0, 3.8f}},
    PushCase{"just above BottomSpeed2", {3, 0, 4}, 4.99f, 0, {3, 0, 4}}));

}  // namespace
}  // namespace freerun::test
