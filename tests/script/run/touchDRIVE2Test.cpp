/*
 * Steps a car under touchDRIVE2 and checks what a single 0.02 s step does to its velocity,
 * heading, steering value, wheel torque and engine pitches. TouchCar builds the car and wires the
 * controller to it; Twins runs two of them, so that whatever acts on both cancels out and just the
 * push under test remains. The push and steering tests first settle the car on the ground or lift
 * it off, since wheel contact decides which forces act, and where a speed matters they set it
 * after that. Parameterized suites cover the speed bounds, the steering branches and the
 * sensitivity toggles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "platform/audio/AudioSource.h"
#include "platform/ui/Toggle.h"
#include "script/run/Ease.h"
#include "script/run/touchDRIVE2.h"
#include "tests/support/CarFixture.h"

namespace freerun {
namespace {

using test::CarFixture;

// The expected values are worked out from this, so it has to equal the time that one fixture step
// advances.
constexpr float step = 0.02f;
// The steering easing at its authored defaults: QuintOut(1, 60, 0, 10).
constexpr float defaultEase = 0.806020f;

/// A car with the touch controller wired to its own toggles and engine players. Only the low
/// sensitivity toggle is on and cruise is off, so a test switches on just what it looks at.
struct TouchCar {
    // Has to stay the first member: members are initialised in the order they are declared, and
    // the toggles and engine players below are created through it. The controller comes last for
    // the same reason, as its set-up lambda takes the addresses of those references.
    CarFixture fixture;
    Toggle& high;
    Toggle& mid;
    Toggle& low;
    Toggle& cruise;
    AudioSource& fc;
    AudioSource& t964;
    AudioSource& gc8;
    AudioSource& na1;
    touchDRIVE2& drive;

    explicit TouchCar(float mass = 1200)
        : fixture(mass),
          high(toggle("High", false)),
          mid(toggle("Mid", false)),
          low(toggle("Low", true)),
          cruise(toggle("Cruise", false)),
          fc(fixture.object<AudioSource>("FC")),
          t964(fixture.object<AudioSource>("964")),
          gc8(fixture.object<AudioSource>("GC8")),
          na1(fixture.object<AudioSource>("NA1")),
          drive(fixture.add<touchDRIVE2>([this](touchDRIVE2& d) {
              d.rw = &fixture.frontRight();
              d.lw = &fixture.frontLeft();
              d.StrHigh = &high;
              d.StrMid = &mid;
              d.StrLow = &low;
              d.CruiseButton = &cruise;
              d.FCengine = &fc;
              d.engine964 = &t964;
              d.GC8engine = &gc8;
              d.NA1engine = &na1;
          })) {}

    Toggle& toggle(const char* name, bool on) {
        auto& t = fixture.object<Toggle>(name);
        t.isOn = on;
        return t;
    }
    /// Up in the air: no wheel touches the ground and nothing but the controller turns the body.
    void lift() { fixture.body->setPosition({0, 20, 0}); }
    Vec3 velocity() const { return fixture.body->velocity(); }
    /// Heading in degrees, positive to the right of +z.
    float yaw() const {
        // A forward of (0, 0, 1) gives 0 and (1, 0, 0) gives 90. The result jumps between 180 and
        // -180 when the car faces -z, so the difference of two readings holds only away from
        // there.
        Vec3 f = fixture.car->transform().forward();
        return std::atan2(f.x, f.z) * 180 / std::numbers::pi_v<float>;
    }
};

/// Two identical cars, stepped together: what one step with an input changes in the velocity
/// shows against the car stepped without it.
struct Twins {
    TouchCar pushed;
    TouchCar plain;

    // Both cars get the same preparation; anything done to one alone would show up as a gain in
    // step().
    Twins(float mass, const std::function<void(TouchCar&)>& prepare) : pushed(mass), plain(mass) {
        prepare(pushed);
        prepare(plain);
    }
    // Applies the input to the pushed car only, moves both on by one step and returns the
    // difference in velocity, in which gravity and the suspension's pull drop out. It compares
    // like with like only on the first call, because after that the cars have drifted apart.
    Vec3 step(const std::function<void(TouchCar&)>& input) {
        input(pushed);
        pushed.fixture.steps(1);
        plain.fixture.steps(1);
        return pushed.velocity() - plain.velocity();
    }
};

// At time 0 the easing gives its minimum and at the full duration its maximum. The steering value
// is 10 × (1 - (59/60)^5), about 0.80602.
TEST(Ease, QuintOutRunsFromMinToMaxAndEasesTheSteering) {
    EXPECT_FLOAT_EQ(Ease::QuintOut(0, 60, 2, 10), 2);
    EXPECT_FLOAT_EQ(Ease::QuintOut(60, 60, 2, 10), 10);
    EXPECT_NEAR(Ease::QuintOut(1, 60, 0, 10), defaultEase, 1e-5);
}

// The expected gain takes the step twice: 115 × 0.02 × 0.02 = 0.046 m/s, with no mass in it. 115
// is also the cap on f_force, so the growth that comes with a push leaves the strength where it
// is.
TEST(TouchDrive, OneDrivePushAddsTheSameSpeedWhateverTheMass) {
    for (float mass : {1.0f, 1200.0f, 5000.0f}) {
        Twins twins(mass, [](TouchCar& c) {
            c.drive.StartAssist = 0;
            c.drive.f_force = 115;
            c.fixture.settle();
        });
        Vec3 gain = twins.step([](TouchCar& c) { c.drive.AccelButtonDown(); });
        EXPECT_NEAR(gain.z, 115 * step * step, 1e-5) << "mass " << mass;
        EXPECT_NEAR(gain.x, 0, 1e-5) << "mass " << mass;
    }
}

// One input tried at one speed. A gain of 0 means that the bound held the push back; the others
// are one step's worth, 0.046 for the drive and 40 × 0.02 × 0.02 = 0.016 for cruise.
struct SpeedGate {
    const char* name;
    float speed;
    std::function<void(TouchCar&)> input;
    float gain;  // along the facing, m/s
};

class TouchDriveSpeedGate : public ::testing::TestWithParam<SpeedGate> {};

// Each push has its own speed bound; a speed exactly on the bound is outside it.
TEST_P(TouchDriveSpeedGate, PushesOnlyInsideItsBound) {
    const SpeedGate& gate = GetParam();
    Twins twins(1200, [&](TouchCar& c) {
        c.drive.StartAssist = 0;
        c.drive.f_force = 115;
        c.drive.MaxSpeed = 10;
        c.drive.MaxCruiseSpeed = 10;
        c.drive.MaxBackSpeed = 10;
        // The step counts twice here too: 60000 × 0.02 / 1200 × 0.02 = 0.02. The force is set
        // positive, so the brake's push shows as a gain along +z.
        c.drive.back_force = 60000;  // 0.02 m/s a step on 1200 kg
        c.fixture.settle();
        // Set after settling, so the measured step begins at exactly the speed under test.
        c.fixture.body->setVelocity({0, 0, gate.speed});
    });
    Vec3 gain = twins.step(gate.input);
    EXPECT_NEAR(gain.z, gate.gain, 1e-5);
}

const auto accel = [](TouchCar& c) { c.drive.AccelButtonDown(); };
const auto zKey = [](TouchCar& c) { c.fixture.world.engine->keyboard().setKey("Z", true); };
const auto cruiseOn = [](TouchCar& c) { c.cruise.isOn = true; };
const auto brake = [](TouchCar& c) { c.drive.BrakelButtonDown(); };
const auto aKey = [](TouchCar& c) { c.fixture.world.engine->keyboard().setKey("A", true); };

// Drive and cruise push below their bound, so they are tried at 9.5 and 10; brake and A push above
// theirs, so they are tried at 10.5 and 10. The names become part of the test names, where
// GoogleTest takes only letters, digits and underscores, without repeats.
INSTANTIATE_TEST_SUITE_P(
    Bounds, TouchDriveSpeedGate,
    ::testing::Values(SpeedGate{"AccelBelowMaxSpeed", 9.5f, accel, 0.046f},
                      SpeedGate{"AccelAtMaxSpeed", 10, accel, 0},
                      SpeedGate{"ZBelowMaxSpeed", 9.5f, zKey, 0.046f},
                      SpeedGate{"ZAtMaxSpeed", 10, zKey, 0},
                      SpeedGate{"CruiseBelowItsMax", 9.5f, cruiseOn, 40 * step * step},
                      SpeedGate{"CruiseAtItsMax", 10, cruiseOn, 0},
                      SpeedGate{"BrakeAboveMaxBackSpeed", 10.5f, brake, 0.02f},
                      SpeedGate{"BrakeAtMaxBackSpeed", 10, brake, 0},
                      SpeedGate{"AAboveMaxBackSpeed", 10.5f, aKey, 0.02f},
                      SpeedGate{"AAtMaxBackSpeed", 10, aKey, 0}),
    [](const auto& info) { return info.param.name; });

// Every input is given at once at 5 m/s, over the brake's bound of 1, so the missing contact is
// what stops the brake. The force acts for one step: -12000 / 1200 × 0.02 = -0.2 m/s. f_force
// still at its authored 300 shows that no drive push ran, as the first would have clamped it to
// 115.
TEST(TouchDrive, OffTheGroundOnlyTheHoldDownForceActs) {
    Twins twins(1200, [](TouchCar& c) {
        c.drive.MaxBackSpeed = 1;
        c.drive.back_force = 60000;
        c.lift();
        c.fixture.steps(1);
        c.fixture.body->setVelocity({0, 0, 5});
    });
    Vec3 gain = twins.step([](TouchCar& c) {
        accel(c);
        zKey(c);
        cruiseOn(c);
        brake(c);
        aKey(c);
        c.drive.HoldDown = -12000;
    });
    EXPECT_NEAR(gain.z, 0, 1e-5) << "no drive, brake or cruise push without the right wheel's contact";
    EXPECT_NEAR(gain.y, -12000.0f / 1200 * step, 1e-4);
    EXPECT_FLOAT_EQ(twins.pushed.drive.f_force, 300);
    EXPECT_FLOAT_EQ(twins.pushed.fixture.frontRight().motorTorque, 0);
}

// The counterpart of the test above: the same force on a settled car leaves no trace in the
// vertical velocity.
TEST(TouchDrive, OnTheGroundTheHoldDownForceRests) {
    Twins twins(1200, [](TouchCar& c) { c.fixture.settle(); });
    Vec3 gain = twins.step([](TouchCar& c) { c.drive.HoldDown = -12000; });
    EXPECT_NEAR(gain.y, 0, 1e-6);
}

struct ForceGrowth {
    bool z;
    bool accel;
    float before;
    float after;
};

// f_accel 500 over a 0.02 s step adds 10 per push; MaxPower 115 bounds both ways.
TEST(TouchDrive, DrivePushesGrowAndBoundTheDriveStrength) {
    const ForceGrowth cases[] = {
        {false, true, 300, 115},   // the authored start is clamped at the first push
        {false, true, -300, -115},
        {false, true, 0, 10},
        {true, false, 0, 10},
        {true, true, 0, 20},       // key and button push twice in one step
        {false, false, 0, 0},
    };
    // A new car for each case, so neither strength nor torque carries over from the one before.
    for (const ForceGrowth& c : cases) {
        TouchCar car;
        car.fixture.settle();
        car.drive.f_force = c.before;
        car.fixture.world.engine->keyboard().setKey("Z", c.z);
        car.drive.Accel = c.accel;
        car.fixture.steps(1);
        EXPECT_FLOAT_EQ(car.drive.f_force, c.after) << c.before << " z " << c.z << " accel " << c.accel;
        // The torque is assigned, not added up: key and button together grow the strength twice
        // but still leave 5 on each front wheel.
        float torque = c.z || c.accel ? 5 : 0;
        EXPECT_FLOAT_EQ(car.fixture.frontRight().motorTorque, torque);
        EXPECT_FLOAT_EQ(car.fixture.frontLeft().motorTorque, torque);
    }
}

// One step from before to after. The value moves 0.02 a step, or 0.04 while it is still on the
// other side, so -0.3 steered right becomes -0.26. With no steering, no ground under the ray or a
// speed of just 1 m/s it goes back towards zero by 0.02 and stops there.
struct SteeringCase {
    const char* name;
    bool right;
    bool left;
    float rayLength;
    float speed;
    float before;
    float after;
};

class TouchDriveSteering : public ::testing::TestWithParam<SteeringCase> {};

// Low sensitivity only: the right branch bounds the value at 0.5, the left one at the authored 1.
TEST_P(TouchDriveSteering, MovesTheSteeringValue) {
    const SteeringCase& c = GetParam();
    TouchCar car;
    car.lift();
    // The car hangs at a height of 20, so a ray of 100 reaches the ground and one of 0 does not.
    car.drive.RayGround = c.rayLength;
    car.drive.Right = c.right;
    car.drive.Left = c.left;
    car.drive.axisValue = c.before;
    car.fixture.body->setVelocity({0, 0, c.speed});
    car.fixture.steps(1);
    EXPECT_NEAR(car.drive.axisValue, c.after, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Branches, TouchDriveSteering,
    ::testing::Values(SteeringCase{"Right", true, false, 100, 5, 0, 0.02f},
                      SteeringCase{"RightWinsOverLeft", true, true, 100, 5, 0, 0.02f},
                      SteeringCase{"RightBoundedByToggle", true, false, 100, 5, 0.49f, 0.5f},
                      SteeringCase{"RightFromLeftTwiceAsFast", true, false, 100, 5, -0.3f, -0.26f},
                      SteeringCase{"Left", false, true, 100, 5, 0, -0.02f},
                      SteeringCase{"LeftFromRightTwiceAsFast", false, true, 100, 5, 0.3f, 0.26f},
                      SteeringCase{"LeftBoundedByAuthoredMax", false, true, 100, 5, -0.99f, -1},
                      SteeringCase{"NoGroundRayReturns", true, false, 0, 5, 0.3f, 0.28f},
                      SteeringCase{"AtOneMetrePerSecondReturns", true, false, 100, 1, 0.3f, 0.28f},
                      SteeringCase{"LeftAtOneMetrePerSecondReturns", false, true, 100, 1, -0.3f, -0.28f},
                      SteeringCase{"ReturnStopsAtZeroFromRight", false, false, 100, 5, 0.01f, 0},
                      SteeringCase{"ReturnStopsAtZeroFromLeft", false, false, 100, 5, -0.01f, 0}),
    [](const auto& info) { return info.param.name; });

// The toggles that are on, and the strength and bound they should leave in the controller. With
// none on, the strength is 0 and the car does not turn, though the steering value still moves.
struct Sensitivity {
    const char* name;
    bool high;
    bool mid;
    bool low;
    float strength;
    float bound;
};

class TouchDriveSensitivity : public ::testing::TestWithParam<Sensitivity> {};

// Steering right from 0.54: the bound from the toggles caps the value, and the turn is
// StrSnsitive × dt × ease × value degrees.
TEST_P(TouchDriveSensitivity, TheLastToggleOnSetsStrengthAndBound) {
    const Sensitivity& s = GetParam();
    TouchCar car;
    car.high.isOn = s.high;
    car.mid.isOn = s.mid;
    car.low.isOn = s.low;
    car.lift();
    car.drive.RayGround = 100;
    car.drive.RightButtonDown();
    car.drive.axisValue = 0.54f;
    car.fixture.body->setVelocity({0, 0, 5});
    // Left alone, 1 rad/s would turn the car by about 1.15 degrees in the step, far more than the
    // tolerance on the yaw below.
    car.fixture.body->setAngularVelocity({0, 1, 0});  // a spin the step must stop before it acts
    float yawBefore = car.yaw();
    car.fixture.steps(1);
    // 0.54 plus one step of 0.02 is 0.56, above both 0.5 and 0.55, so either bound shows. For High
    // the turn is then 13 × 0.02 × 0.80602 × 0.5, about 0.105 degrees.
    float value = std::min(0.56f, s.bound);
    EXPECT_FLOAT_EQ(car.drive.StrSnsitive, s.strength);
    EXPECT_FLOAT_EQ(car.drive.MaxHundle, s.bound);
    EXPECT_NEAR(car.drive.axisValue, value, 1e-6);
    EXPECT_NEAR(car.yaw() - yawBefore, s.strength * step * defaultEase * value, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Toggles, TouchDriveSensitivity,
    ::testing::Values(Sensitivity{"High", true, false, false, 13, 0.5f},
                      Sensitivity{"Mid", false, true, false, 12, 0.55f},
                      Sensitivity{"Low", false, false, true, 9, 0.5f},
                      Sensitivity{"MidOverHigh", true, true, false, 12, 0.55f},
                      Sensitivity{"LowOverMid", false, true, true, 9, 0.5f},
                      Sensitivity{"LowOverAll", true, true, true, 9, 0.5f},
                      Sensitivity{"NoneNeverTurns", false, false, false, 0, 1}),
    [](const auto& info) { return info.param.name; });

TEST(TouchDrive, DriftReturnSwingsARollingBackCarToItsFacing) {
    TouchCar car;
    car.lift();
    // 50 × 0.02 = 1, the full fraction, so the velocity goes from -5 to 5 along z at once.
    car.drive.DriftReturn = 50;  // the whole swing in one 0.02 s step
    car.fixture.body->setVelocity({0, 0, -5});
    car.fixture.steps(1);
    EXPECT_NEAR(car.velocity().z, 5, 1e-3);
}

struct PitchBand {
    float speed;
    float divisor;
};

// Each band opens with a strict test, so a speed on a bound takes the band below.
TEST(TouchDrive, EnginePitchesFollowTheSpeedBands) {
    const PitchBand bands[] = {{0, 1},   {0.1f, 1},  {0.11f, 12}, {7, 12},     {7.01f, 4},
                               {18, 4},  {18.01f, 6}, {42, 6},    {42.01f, 6.3f}};
    for (const PitchBand& b : bands) {
        TouchCar car;
        car.drive.modifier = 0.5f;
        car.drive.DriftReturn = 0;  // the pitch then sees the speed set here
        car.fixture.body->setVelocity({0, 0, b.speed});
        car.fixture.steps(1);
        // The speed term is scaled by modifier and sits on the engine's idle pitch. For FC, 7 m/s
        // gives 7 × 35 / 12 × 0.5 + 0.6, about 10.81, while 7.01 falls in the next band, divides
        // by 4 and gives about 31.27.
        auto pitch = [&](float k, float c) { return ((b.speed * k) / b.divisor) * 0.5f + c; };
        EXPECT_NEAR(car.fc.pitch, pitch(35, 0.6f), 1e-4) << b.speed;
        EXPECT_NEAR(car.t964.pitch, pitch(60, 0.4f), 1e-4) << b.speed;
        EXPECT_NEAR(car.gc8.pitch, pitch(20, 0.3f), 1e-4) << b.speed;
        EXPECT_NEAR(car.na1.pitch, pitch(65, 1.0f), 1e-4) << b.speed;
    }
}

// modifier keeps its authored value here and the speed term vanishes, even at 30 m/s, where a band
// divisor of 6 would otherwise apply.
TEST(TouchDrive, WithoutModifierEveryPitchIsItsIdle) {
    TouchCar car;
    car.fixture.body->setVelocity({0, 0, 30});
    car.fixture.steps(1);
    EXPECT_FLOAT_EQ(car.fc.pitch, 0.6f);
    EXPECT_FLOAT_EQ(car.t964.pitch, 0.4f);
    EXPECT_FLOAT_EQ(car.gc8.pitch, 0.3f);
    EXPECT_FLOAT_EQ(car.na1.pitch, 1.0f);
}

}  // namespace
}  // namespace freerun
