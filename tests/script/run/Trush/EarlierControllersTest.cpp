#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "script/run/CarPhysics.h"
#include "script/run/Trush/DRIVE1.h"
#include "script/run/Trush/DRIVE3touch.h"
#include "script/run/Trush/DRIVE4.h"
#include "script/run/Trush/DRIVE5touch.h"
#include "script/run/Trush/Easing.h"
#include "tests/support/CarFixture.h"

namespace freerun::test {
namespace {

/// Sets the car's velocity at the start of every physics step, ahead of the controller placed
/// after it, so the controller reads exactly this speed.
class VelocityPin final : public Behaviour<VelocityPin> {
public:
    static const FieldTable& fields() {
        static const FieldTable table = FieldTable::of<VelocityPin>("VelocityPin", [](auto&) {});
        return table;
    }
    Vec3 velocity{};

protected:
    void onStep() override { getComponent<Rigidbody>()->setVelocity(velocity); }
};

/// Heading of the car's facing in degrees, positive to the right of +z.
float yawOf(const CarFixture& car) {
    Vec3 f = car.car->transform().forward();
    return std::atan2(f.x, f.z) * 180 / 3.14159265f;
}

/// The turn from heading `from` to `to`, in −180..180.
float turnBetween(float from, float to) { return std::remainder(to - from, 360.0f); }

float stateOf(const Component& c, const std::string& field) {
    return static_cast<float>(c.table().field(field)->get(c).asNumber());
}

// The keyboard members drive on Space, the touch members on their accelerate button.
void holdDrive(CarFixture& car, DRIVE1&) { car.world.engine->keyboard().setKey("Space", true); }
void holdDrive(CarFixture& car, DRIVE4&) { car.world.engine->keyboard().setKey("Space", true); }
void holdDrive(CarFixture&, DRIVE3touch& c) { c.AccelButtonDown(); }
void holdDrive(CarFixture&, DRIVE5touch& c) { c.AccelButtonDown(); }

/// A controller of type C on the car, beside the engine player the keyboard members need.
template <class C, class Setup>
C& place(CarFixture& car, Setup setup) {
    car.add<AudioSource>();
    return car.add<C>(setup);
}

struct DriveCase {
    const char* what;
    float fForce, fAccel, maxSpeed, maxPower;
    std::optional<float> pinnedSpeed;
    float expectedForce;
    bool pushes;
};

const std::vector<DriveCase> driveCases{
    {"f_force is clamped to +MaxSpeed", 300, 500, 305, 80, std::nullopt, 305, true},
    {"and to -MaxSpeed", -300, -500, 305, 80, std::nullopt, -305, true},
    {"MaxSpeed bounds only the strength, not the speed", 300, 500, 1000, 80, std::nullopt, 310, true},
    {"a speed exactly at MaxPower gives no push", 300, 500, 1000, 5, 5, 300, false},
    {"just below MaxPower it pushes", 300, 500, 1000, 5.01f, 5, 310, true},
};

template <class C>
class EarlierDrivePush : public ::testing::Test {};
using Members = ::testing::Types<DRIVE1, DRIVE3touch, DRIVE4, DRIVE5touch>;
TYPED_TEST_SUITE(EarlierDrivePush, Members);

// One step with the drive held against the same step without it, on a car facing +x: the push
// shows as f_force × dt as an acceleration over the 0.02 s step, whatever the 1200 kg mass.
TYPED_TEST(EarlierDrivePush, RunsBelowMaxPowerWithTheStrengthClampedToMaxSpeed) {
    for (const DriveCase& row : driveCases) {
        auto run = [&](bool drive) {
            auto car = std::make_unique<CarFixture>(1200, 90);
            car->settle();
            if (row.pinnedSpeed)
                car->add<VelocityPin>([&](VelocityPin& p) { p.velocity = {*row.pinnedSpeed, 0, 0}; });
            auto& controller = place<TypeParam>(*car, [&](TypeParam& c) {
                c.f_force = row.fForce;
                c.f_accel = row.fAccel;
                c.MaxSpeed = row.maxSpeed;
                c.MaxPower = row.maxPower;
            });
            if (drive) holdDrive(*car, controller);
            car->steps(1);
            return std::make_pair(controller.f_force, car->body->velocity());
        };
        auto [force, driven] = run(true);
        auto idle = run(false).second;
        EXPECT_FLOAT_EQ(force, row.expectedForce) << row.what;
        float expectedGain = row.pushes ? force * 0.02f * 0.02f : 0;
        EXPECT_NEAR(driven.x - idle.x, expectedGain, 1e-4) << row.what;
        EXPECT_NEAR(driven.z - idle.z, 0, 1e-4) << row.what;
    }
}

struct WheelAngleCase {
    float whMaxAngle;
    float turnAtFullSteering;
};

class DRIVE4Turn : public ::testing::TestWithParam<WheelAngleCase> {};

// With MaxHundle 1, fifty steps of the right arrow bring the steering value to 1.
TEST_P(DRIVE4Turn, TurnsWhMaxAngleDegreesPerStepAtFullSteering) {
    CarFixture car;
    car.settle();
    place<DRIVE4>(car, [&](DRIVE4& d) {
        d.WhMaxAngle = GetParam().whMaxAngle;
        d.MaxHundle = 1;
    });
    car.world.engine->keyboard().setKey("RightArrow", true);
    float start = yawOf(car);
    car.steps(60);
    float atFull = yawOf(car);
    car.steps(1);
    EXPECT_NEAR(turnBetween(atFull, yawOf(car)), GetParam().turnAtFullSteering, 0.01f);
    if (GetParam().whMaxAngle == 0) {
        EXPECT_NEAR(turnBetween(start, atFull), 0, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, DRIVE4Turn, ::testing::Values(
    WheelAngleCase{0, 0}, WheelAngleCase{2, 2}, WheelAngleCase{-1.5f, -1.5f}));

struct HundleCase {
    std::optional<float> maxHundle;
    int steps;
    float expectedAxis;
};

class DRIVE5touchSteering : public ::testing::TestWithParam<HundleCase> {};

// The turn per step is StrSnsitive (10) degrees times the steering value.
TEST_P(DRIVE5touchSteering, GrowsPastOneUpToMaxHundle) {
    CarFixture car;
    car.settle();
    auto& drive = place<DRIVE5touch>(car, [&](DRIVE5touch& d) {
        if (GetParam().maxHundle) d.MaxHundle = *GetParam().maxHundle;
    });
    drive.RightButtonDown();
    car.steps(GetParam().steps - 1);
    float before = yawOf(car);
    car.steps(1);
    EXPECT_NEAR(stateOf(drive, "axisValue"), GetParam().expectedAxis, 1e-3);
    EXPECT_NEAR(turnBetween(before, yawOf(car)), 10 * GetParam().expectedAxis, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Bounds, DRIVE5touchSteering, ::testing::Values(
    HundleCase{std::nullopt, 100, 2.0f}, HundleCase{std::nullopt, 150, 3.0f}, HundleCase{2, 150, 2.0f}));

struct ArrowCase {
    std::vector<const char*> held;
    float turns;
};

class DRIVE1Arrows : public ::testing::TestWithParam<ArrowCase> {};

// Twenty steps on the right arrow bring the axis to 1; the keys of the row then take over, and the
// next step turns by (H × 115) × dt once per held arrow, H being the axis as the keyboard eased it.
TEST_P(DRIVE1Arrows, EachHeldArrowTurnsTheWayTheAxisPoints) {
    CarFixture car;
    car.settle();
    place<DRIVE1>(car, [](DRIVE1&) {});
    Keyboard& keys = car.world.engine->keyboard();
    keys.setKey("RightArrow", true);
    car.steps(20);
    keys.setKey("RightArrow", false);
    for (const char* key : GetParam().held) keys.setKey(key, true);
    float before = yawOf(car);
    car.steps(1);
    float h = keys.axis("Horizontal");
    EXPECT_NEAR(turnBetween(before, yawOf(car)), GetParam().turns * (h * 115) * 0.02f, 0.01f) << "H " << h;
}

INSTANTIATE_TEST_SUITE_P(Keys, DRIVE1Arrows, ::testing::Values(
    ArrowCase{{"RightArrow"}, 1},
    ArrowCase{{"LeftArrow"}, 1},
    ArrowCase{{"LeftArrow", "RightArrow"}, 2},
    ArrowCase{{}, 0}));

// Falling at 3 m/s while sliding sideways at 5 m/s, facing +z, with nothing below for the wheels:
// the drift return swings only the horizontal part, then gravity adds its 0.02 s.
TEST(DRIVE1, DriftReturnKeepsTheVerticalVelocityAndThePitchFollowsIt) {
    CarFixture car;
    auto& drive = place<DRIVE1>(car, [](DRIVE1& d) { d.modifier = 1; });
    car.body->setPosition({0, 30, 0});
    car.body->setVelocity({5, -3, 0});
    car.steps(1);
    const float s = std::sqrt(5.0f * 5 + 3 * 3);
    const float k = 0.8f * 0.02f;
    Vec3 returned{5 - 5 * k, -3, s * k};
    Vec3 v = car.body->velocity();
    EXPECT_NEAR(v.x, returned.x, 1e-4);
    EXPECT_NEAR(v.y, returned.y - 9.81f * 0.02f, 1e-4);
    EXPECT_NEAR(v.z, returned.z, 1e-4);
    EXPECT_NEAR(drive.getComponent<AudioSource>()->pitch,
                CarPhysics::enginePitch(returned.magnitude(), 35, 1, 0.6f), 1e-3);
}

struct ButtonCase {
    bool left, right;
    float direction;
};

class DRIVE3touchButtons : public ::testing::TestWithParam<ButtonCase> {};

// Ten steps at dt × (StrSensitive × E) degrees each; StrSensitive is raised to make the default
// ease (E about 0.00685) measurable.
TEST_P(DRIVE3touchButtons, TurnAtTheEasedRateAndCancelTogether) {
    CarFixture car;
    car.settle();
    auto& drive = place<DRIVE3touch>(car, [](DRIVE3touch& d) { d.StrSensitive = 1000; });
    if (GetParam().left) drive.LeftButtonDown();
    if (GetParam().right) drive.RightButtonDown();
    float before = yawOf(car);
    car.steps(10);
    EXPECT_NEAR(turnBetween(before, yawOf(car)), GetParam().direction * 10 * 0.02f * 1000 * 0.00685f, 0.005f);
}

INSTANTIATE_TEST_SUITE_P(Buttons, DRIVE3touchButtons, ::testing::Values(
    ButtonCase{true, false, -1}, ButtonCase{false, true, 1}, ButtonCase{true, true, 0}));

struct EaseCase {
    float t, total, min, max, expected;
};

class SineInOut : public ::testing::TestWithParam<EaseCase> {};

TEST_P(SineInOut, RunsFromMinToMax) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(Easing::SineInOut(c.t, c.total, c.min, c.max), c.expected, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Points, SineInOut, ::testing::Values(
    EaseCase{0, 60, 0, 10, 0}, EaseCase{60, 60, 0, 10, 10}, EaseCase{30, 60, 0, 10, 5},
    EaseCase{1, 60, 0, 10, 0.00685f}, EaseCase{0, 2, -3, 7, -3}, EaseCase{2, 2, -3, 7, 7}));

}  // namespace
}  // namespace freerun::test
