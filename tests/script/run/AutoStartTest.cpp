#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "platform/audio/AudioSource.h"
#include "script/run/AutoStart.h"
#include "script/run/Trush/DRIVE1.h"
#include "tests/support/CarFixture.h"

namespace freerun::test {
namespace {

/// A car with AutoStart and a disabled DRIVE1 waiting for the hand-over, held high above the
/// ground so that no tyre answers the push. `pinnedSpeed` sets the velocity along the facing in
/// the first frame hook, just before AutoStart reads it.
struct StartingCar {
    CarFixture car;
    DRIVE1* drive = nullptr;
    AutoStart* start = nullptr;

    StartingCar(float force, std::optional<float> maxSpeed, float countSec, float yaw = 0,
                std::optional<float> pinnedSpeed = std::nullopt)
        : car(1200, yaw) {
        car.body->setPosition({0, 50, 0});
        car.add<AudioSource>();
        drive = &car.add<DRIVE1>([](DRIVE1& d) { d.setEnabled(false); });
        if (pinnedSpeed) {
            car.add<Recorder>([this, speed = *pinnedSpeed](Recorder& r) {
                r.onFrameDo = [this, speed, done = false](Recorder&) mutable {
                    if (!done) car.body->setVelocity(car.car->transform().forward() * speed);
                    done = true;
                };
            });
        }
        start = &car.add<AutoStart>([&](AutoStart& a) {
            a.f_force = force;
            if (maxSpeed) a.MaxSpeed = *maxSpeed;
            a.CountSec = countSec;
        });
    }
};

/// What AutoStart added to the velocity: the same run with and without its force, compared.
Vec3 pushGain(float force, std::optional<float> maxSpeed, int frames, double frameTime, float yaw = 0,
              std::optional<float> pinnedSpeed = std::nullopt) {
    StartingCar pushed(force, maxSpeed, 10, yaw, pinnedSpeed);
    StartingCar idle(0, maxSpeed, 10, yaw, pinnedSpeed);
    pushed.car.world.frames(frames, frameTime);
    idle.car.world.frames(frames, frameTime);
    return pushed.car.body->velocity() - idle.car.body->velocity();
}

struct PushCase {
    const char* what;
    std::optional<float> maxSpeed;
    std::optional<float> pinnedSpeed;
    float expectedGain;
};

std::ostream& operator<<(std::ostream& out, const PushCase& c) { return out << c.what; }

class AutoStartPush : public ::testing::TestWithParam<PushCase> {};

// The first frame's push acts at the second frame's step: one push of 100 × 0.02 as an
// acceleration over a 0.02 s step.
TEST_P(AutoStartPush, RunsOnlyBelowMaxSpeed) {
    Vec3 gain = pushGain(100, GetParam().maxSpeed, 2, 0.02, 0, GetParam().pinnedSpeed);
    EXPECT_NEAR(gain.z, GetParam().expectedGain, 1e-4) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Limits, AutoStartPush, ::testing::Values(
    PushCase{"the default MaxSpeed of 0 never pushes", std::nullopt, std::nullopt, 0},
    PushCase{"a speed exactly at MaxSpeed gives no push", 2, 2, 0},
    PushCase{"just below MaxSpeed it pushes", 2.01f, 2, 0.04f}));

struct FrameCase {
    double frameTime;
    int frames;
    float expectedGain;
};

class AutoStartFrames : public ::testing::TestWithParam<FrameCase> {};

// Half-length frames push half as hard each, and the two pushes between steps act together.
TEST_P(AutoStartFrames, PushesForwardByTheFrameTimeAsAnAcceleration) {
    Vec3 gain = pushGain(100, 50, GetParam().frames, GetParam().frameTime, 90);
    EXPECT_NEAR(gain.x, GetParam().expectedGain, 1e-4);
    EXPECT_NEAR(gain.z, 0, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, AutoStartFrames, ::testing::Values(
    FrameCase{0.02, 2, 100 * 0.02f * 0.02f},
    FrameCase{0.01, 4, 100 * (0.01f + 0.02f) * 0.02f}));

TEST(AutoStart, HandsTheCarToDrive1AfterCountSecOfScaledTime) {
    StartingCar car(0, 0, 0.5f);
    Engine& engine = *car.car.world.engine;
    car.car.steps(10);
    engine.time().setTimeScale(0);
    car.car.steps(100);
    EXPECT_FALSE(car.drive->enabled()) << "a paused game holds the hand-over";
    engine.time().setTimeScale(1);
    car.car.steps(13);
    EXPECT_TRUE(car.start->enabled());
    EXPECT_FALSE(car.drive->enabled());
    car.car.steps(4);
    EXPECT_FALSE(car.start->enabled());
    EXPECT_TRUE(car.drive->enabled());
}

}  // namespace
}  // namespace freerun::test
