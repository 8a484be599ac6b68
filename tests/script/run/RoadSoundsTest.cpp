/*
 * Puts a simulated car at a chosen speed, steps the physics, and reads volume, pitch and play
 * state back from its audio sources. Each scene builds its own engine, so cars at different speeds
 * can be compared side by side. Wind and squeal loop from the start and are judged by volume,
 * while the knock source is not started here and is judged by whether it plays after a hit.
 */
#include "script/run/RoadSounds.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/CarFixture.h"

namespace freerun::test {
namespace {

/// A car with the road's sounds, on a flat ground with a wall across its way 400 m ahead.
struct SoundingCar {
    CarFixture f;
    AudioSource* wind = nullptr;
    AudioSource* squeal = nullptr;
    AudioSource* knock = nullptr;
    RoadSounds* sounds = nullptr;

    SoundingCar() {
        auto wall = std::make_unique<GameObject>(*f.world.engine, "Wall");
        wall->transform().setLocalPosition({0, 1, 400});
        static_cast<BoxCollider&>(wall->addComponent(std::make_unique<BoxCollider>())).size = {30, 2, 1};
        f.world.engine->activeScene()->addRoot(std::move(wall));
        auto clip = std::make_shared<AudioClip>();
        clip->sampleRate = 22050;
        // One second of a constant level: 22050 samples at 22050 Hz.
        clip->samples.assign(22050, 0.1f);
        wind = &f.object<AudioSource>("Wind");
        squeal = &f.object<AudioSource>("Squeal");
        knock = &f.object<AudioSource>("Knock");
        for (AudioSource* s : {wind, squeal}) {
            s->clip = clip;
            s->loop = true;
            s->play();
        }
        sounds = &f.add<RoadSounds>([&](RoadSounds& r) {
            r.wind = wind;
            r.squeal = squeal;
            r.knock = knock;
            r.knockClip = clip;
        });
        f.settle();
    }
    /// Pushed along its way to `speed` and left to roll.
    void rollAt(float speed) {
        f.body->setVelocity({0, 0, speed});
        f.steps(1);
    }
    /// Driven on its rear wheels up to `speed`, then left to roll.
    void driveTo(float speed) {
        // The step cap ends the loop even if the car never reaches the speed, so the test cannot
        // hang here.
        for (int i = 0; i < 3000 && f.speed() < speed; ++i) {
            for (WheelCollider* w : {f.wheels[2], f.wheels[3]}) w->motorTorque = 1500;
            f.steps(1);
        }
        for (WheelCollider* w : f.wheels) w->motorTorque = 0;
    }
};

TEST(RoadSounds, TheWindRisesWithSpeed) {
    SoundingCar c;
    EXPECT_EQ(c.wind->volume(), 0) << "standing still";
    c.rollAt(15);
    const float slow = c.wind->volume();
    SoundingCar fast;
    fast.rollAt(45);
    EXPECT_GT(slow, 0);
    EXPECT_GT(fast.wind->volume(), 2 * slow);
    // The first car has not been stepped since, so its pitch is still the one for 15 m/s.
    EXPECT_GT(fast.wind->pitch, c.wind->pitch);
}

TEST(RoadSounds, TheTyresSquealOnlyWhileTheySlide) {
    SoundingCar c;
    c.rollAt(20);
    c.f.steps(5);
    EXPECT_EQ(c.squeal->volume(), 0) << "rolling straight";
    // Thrown sideways the tyres skid across the ground.
    c.f.body->setVelocity({12, 0, 20});
    // At 20 ahead and 12 to the side, the car moves about 31 degrees off its heading.
    c.f.steps(2);
    EXPECT_GT(c.squeal->volume(), 0.5f);
}

TEST(RoadSounds, AHitOnAWallIsHeardAsLoudAsItWasHard) {
    struct Run {
        float speed, hit;
        bool heard;
    };
    std::vector<Run> runs;
    for (float speed : {8.0f, 30.0f}) {
        SoundingCar c;
        c.driveTo(speed);
        EXPECT_EQ(c.sounds->lastHit(), 0) << "no knock on the way";
        // Stops at the first knock, so the hit read below belongs to it. At 8 m/s, 400 m takes
        // about 50 s, or 2500 steps of 0.02 s; the cap of 6000 leaves room for a car that slows
        // down.
        for (int i = 0; i < 6000 && !c.knock->isPlaying(); ++i) c.f.steps(1);
        runs.push_back({speed, c.sounds->lastHit(), c.knock->isPlaying()});
    }
    EXPECT_TRUE(runs[0].heard && runs[1].heard);
    EXPECT_GT(runs[1].hit, 2 * runs[0].hit);
}

}  // namespace
}  // namespace freerun::test
