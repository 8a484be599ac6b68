#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/audio/AudioSource.h"
#include "script/run/DRIVE2pc.h"
#include "tests/support/CarFixture.h"

namespace freerun {
namespace {

using test::CarFixture;

/// A car with the keyboard controller and its engine player.
struct KeyboardCar {
    CarFixture fixture;
    AudioSource& engineSound;
    DRIVE2pc* drive = nullptr;

    explicit KeyboardCar(float yaw = 0) : fixture(1200, yaw), engineSound(fixture.add<AudioSource>()) {}

    /// Puts the controller on; until then the car rests where the fixture put it.
    DRIVE2pc& start() {
        drive = &fixture.add<DRIVE2pc>([this](DRIVE2pc& d) { d.rw = &fixture.frontRight(); });
        return *drive;
    }
    Keyboard& keys() { return fixture.world.engine->keyboard(); }
    void lift() { fixture.body->setPosition({0, 50, 0}); }
    float yaw() const {
        Vec3 f = fixture.car->transform().forward();
        return std::atan2(f.x, f.z) * 180 / std::numbers::pi_v<float>;
    }
};

TEST(KeyboardDrive, TheCarCreepsOneUnitAlongItsFacingEveryStep) {
    KeyboardCar car(30);
    car.fixture.settle();
    car.start();
    Vec3 before = car.fixture.car->transform().position();
    car.fixture.steps(5);
    Vec3 moved = car.fixture.car->transform().position() - before;
    EXPECT_NEAR(moved.x, 5 * 0.5f, 0.02f);
    EXPECT_NEAR(moved.z, 5 * std::sqrt(3.0f) / 2, 0.02f);
}

struct Turn {
    const char* name;
    bool buildRight;  // arrows held while the axis builds up, the car not yet turning
    bool buildLeft;
    bool right;       // arrows held in the measured step
    bool left;
    float rayLength;
    float speed;
    int turns;        // how many times H × MaxHundle × dt the car turns in that step
};

class KeyboardDriveTurn : public ::testing::TestWithParam<Turn> {};

TEST_P(KeyboardDriveTurn, EachHeldArrowTurnsByTheAxis) {
    const Turn& t = GetParam();
    KeyboardCar car;
    car.lift();
    DRIVE2pc& drive = car.start();
    car.keys().setKey("RightArrow", t.buildRight);
    car.keys().setKey("LeftArrow", t.buildLeft);
    car.fixture.steps(25);  // RayGround 0: the axis settles while nothing turns
    car.keys().setKey("RightArrow", t.right);
    car.keys().setKey("LeftArrow", t.left);
    drive.RayGround = t.rayLength;
    car.fixture.body->setVelocity({0, 0, t.speed});
    car.fixture.body->setAngularVelocity({0, 1, 0});  // a spin the step must stop before it acts
    float yawBefore = car.yaw();
    car.fixture.steps(1);
    float h = car.keys().axis("Horizontal");
    EXPECT_NEAR(car.yaw() - yawBefore, t.turns * h * 115 * 0.02f, 1e-3) << "H " << h;
    if (t.turns != 0) {
        EXPECT_GT(std::abs(h), 0.5f) << "the measured turn must not be near nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arrows, KeyboardDriveTurn,
    ::testing::Values(Turn{"Right", true, false, true, false, 200, 5, 1},
                      Turn{"Left", false, true, false, true, 200, 5, 1},
                      Turn{"BothWhileAxisRight", true, false, true, true, 200, 5, 2},
                      Turn{"BothWhileAxisLeft", false, true, true, true, 200, 5, 2},
                      Turn{"BothWithAxisAtZero", true, true, true, true, 200, 5, 0},
                      Turn{"NoGroundRay", true, false, true, false, 0, 5, 0},
                      Turn{"AtOneMetrePerSecond", true, false, true, false, 200, 1, 0}),
    [](const auto& info) { return info.param.name; });

struct Push {
    const char* name;
    bool space;
    float speed;
    bool lifted;
    float force;
};

class KeyboardDrivePush : public ::testing::TestWithParam<Push> {};

// f_accel 500 adds 10 per push to the authored 300.
TEST_P(KeyboardDrivePush, SpacePushesBelowMaxSpeedOnTheGround) {
    const Push& p = GetParam();
    KeyboardCar car;
    car.fixture.settle();
    DRIVE2pc& drive = car.start();
    drive.MaxSpeed = 5;
    if (p.lifted) {
        car.lift();
        car.fixture.steps(1);
    }
    car.keys().setKey("Space", p.space);
    car.fixture.body->setVelocity({0, 0, p.speed});
    car.fixture.steps(1);
    EXPECT_FLOAT_EQ(drive.f_force, p.force);
}

INSTANTIATE_TEST_SUITE_P(
    Gates, KeyboardDrivePush,
    ::testing::Values(Push{"Pushes", true, 0, false, 310}, Push{"NoKey", false, 0, false, 300},
                      Push{"AtMaxSpeed", true, 5, false, 300}, Push{"OffTheGround", true, 0, true, 300}),
    [](const auto& info) { return info.param.name; });

TEST(KeyboardDrive, StartsTheClockAndPitchesItsEngineFromTheSpeed) {
    KeyboardCar car;
    car.fixture.world.engine->time().setTimeScale(0.5f);
    DRIVE2pc& drive = car.start();
    drive.modifier = 0.5f;
    drive.DriftReturn = 0;  // the pitch then sees the speed set here
    car.fixture.body->setVelocity({0, 0, 7});
    car.fixture.world.frames(1, 0.04);  // half speed until the start sets it back: one step
    EXPECT_FLOAT_EQ(car.fixture.world.engine->time().timeScale(), 1);
    EXPECT_NEAR(car.engineSound.pitch, 7 * 35 / 12.0f * 0.5f + 0.6f, 1e-4);
}

}  // namespace
}  // namespace freerun
