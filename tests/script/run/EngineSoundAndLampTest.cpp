/*
 * Covers two car scripts on a CarFixture: the engine pitch computed from the speed, and the brake
 * lamps switched as a group. The pitch tests set a velocity, run one frame of zero length and read
 * the pitch from the AudioSource on the same car. The lamp test needs no frames, as it calls the
 * script's methods directly.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/audio/AudioSource.h"
#include "script/run/BlakeLamp.h"
#include "script/run/EngineSound.h"
#include "tests/support/CarFixture.h"

namespace freerun {
namespace {

using test::CarFixture;

struct PitchBand {
    float speed;
    float divisor;
};

// A frame of no time runs no physics step, so the frame hook reads the speed set here.
TEST(EngineSound, PitchFollowsTheSpeedBandsEveryFrame) {
    // Each limit belongs to the band below it: 7 still divides by 12, while 7.01 divides by 4.
    const PitchBand bands[] = {{0, 1},  {0.1f, 1},   {0.11f, 12}, {7, 12},      {7.01f, 4},
                               {18, 4}, {18.01f, 6}, {42, 6},     {42.01f, 6.3f}};
    for (const PitchBand& b : bands) {
        CarFixture fixture;
        auto& player = fixture.add<AudioSource>();
        fixture.add<EngineSound>([](EngineSound& e) { e.modifier = 0.5f; });
        fixture.body->setVelocity({0, 0, b.speed});
        fixture.world.frames(1, 0);
        // At speed 7 this is 7 × 35 / 12 × 0.5 + 0.6, about 10.81.
        EXPECT_NEAR(player.pitch, ((b.speed * 35) / b.divisor) * 0.5f + 0.6f, 1e-4) << b.speed;
    }
}

TEST(EngineSound, WithoutModifierThePitchStaysAtIdle) {
    CarFixture fixture;
    auto& player = fixture.add<AudioSource>();
    fixture.add<EngineSound>();
    fixture.body->setVelocity({0, 0, 30});
    fixture.world.frames(1, 0);
    EXPECT_FLOAT_EQ(player.pitch, 0.6f);
}

TEST(BlakeLamp, SwitchesAllFourLampsTogether) {
    CarFixture fixture;
    std::array<GameObject*, 4> lamps{};
    const char* names[] = {"FC", "GC8", "T964", "NA1"};
    for (std::size_t i = 0; i < lamps.size(); ++i) {
        lamps[i] = &fixture.world.engine->createObject(names[i]);
        lamps[i]->setActive(false);
    }
    auto& lamp = fixture.add<BlakeLamp>([&](BlakeLamp& l) {
        l.FC_RLamp = lamps[0];
        l.GC8_RLamp = lamps[1];
        l.T964_RLamp = lamps[2];
        l.NA1_RLamp = lamps[3];
    });

    lamp.LampON();
    // The repeated call must leave the lamps lit, not toggle them.
    lamp.LampON();
    for (GameObject* l : lamps) EXPECT_TRUE(l->activeSelf()) << l->name();
    lamp.LampOFF();
    for (GameObject* l : lamps) EXPECT_FALSE(l->activeSelf()) << l->name();
}

}  // namespace
}  // namespace freerun
