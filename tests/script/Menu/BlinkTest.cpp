/*
 * Steps Blink by chosen times and compares the alpha of the graphic beside it with a sine worked
 * out by hand. Blinking holds the engine and the object; a test adds an Image, a Text or neither,
 * then the Blink, and steps frames. The expected alpha is the centre plus the amplitude times the
 * sine of the phase, which runs at 3 radians a second at a speed of 2. Red, green and blue must
 * stay as they were.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "script/Menu/Blink.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

constexpr Color teal{0.2f, 0.6f, 0.5f, 1};

/// One pulse at the default speed of 2: 2π / 3 s, about 2.09 s.
const double period = 2 * std::numbers::pi / 3;

struct Blinking {
    TestEngine t;
    GameObject& object = t.object("Label");
    Blink* blink = nullptr;

    /// A Blink on the object, with its fields set before its first frame.
    Blink& add(float amplitude, float centre, float speed = 2) {
        // The amplitude goes to transparetnt1 and the centre to transparetnt2; swapped, the alpha
        // would swing about the wrong value.
        blink = &TestEngine::add<Blink>(object);
        blink->transparetnt1 = amplitude;
        blink->transparetnt2 = centre;
        blink->speed = speed;
        return *blink;
    }
};

TEST(Blink, SwingsAHalfAndHalfAlphaFromZeroToOneEveryTwoSeconds) {
    Blinking b;
    Image& image = TestEngine::add<Image>(b.object);
    image.color = teal;
    b.add(0.5f, 0.5f);
    struct Point {
        double at;  // fraction of the pulse
        float alpha;
    };
    double done = 0;
    for (Point p : {Point{0.25, 1}, Point{0.5, 0.5f}, Point{0.75, 0}, Point{1, 0.5f}, Point{1.25, 1}}) {
        // Each frame lasts just the part of the pulse since the last point, so the time adds up to
        // p.at pulses.
        b.t.frames(1, (p.at - done) * period);
        done = p.at;
        EXPECT_NEAR(image.color.a, p.alpha, 1e-5) << p.at << " of a pulse";
        EXPECT_EQ(image.color.r, teal.r);
        EXPECT_EQ(image.color.g, teal.g);
        EXPECT_EQ(image.color.b, teal.b);
    }
}

TEST(Blink, PulsesTheImageRatherThanTheLabelAndKeepsColoursSetByOthers) {
    Blinking b;
    Text& text = TestEngine::add<Text>(b.object);
    text.color = teal;
    Image& image = TestEngine::add<Image>(b.object);
    b.add(0.25f, 0.5f);
    b.t.frames(1, 0.1);
    EXPECT_EQ(text.color, teal) << "an image on the object takes the pulse";
    // 0.1 s is 0.3 radians, which gives about 0.574.
    EXPECT_NEAR(image.color.a, 0.5f + 0.25f * std::sin(0.3f), 1e-6);

    // Overwrites the alpha too. The next frame must go on to 0.6 radians from the blink's own
    // phase and not from the 0.7 set here, while the new red, green and blue stay.
    image.color = {0.9f, 0.1f, 0.3f, 0.7f};
    b.t.frames(1, 0.1);
    EXPECT_EQ(image.color.r, 0.9f);
    EXPECT_EQ(image.color.g, 0.1f);
    EXPECT_EQ(image.color.b, 0.3f);
    EXPECT_NEAR(image.color.a, 0.5f + 0.25f * std::sin(0.6f), 1e-6) << "the phase is the blink's own";
}

TEST(Blink, PulsesALabelWhenThereIsNoImage) {
    Blinking b;
    Text& text = TestEngine::add<Text>(b.object);
    text.color = teal;
    b.add(0.5f, 0.5f, -2);
    // A quarter pulse backwards has a sine of -1, so the alpha is 0.5 - 0.5.
    b.t.frames(1, period / 4);
    EXPECT_NEAR(text.color.a, 0, 1e-5) << "a negative speed falls first";
    EXPECT_EQ(text.color.g, teal.g);
}

TEST(Blink, WithItsDefaultsMakesTheGraphicTransparentAtOnce) {
    Blinking b;
    Image& image = TestEngine::add<Image>(b.object);
    // No field is set here: the alpha drops to 0 in the first frame and has not swung back 50
    // frames later.
    TestEngine::add<Blink>(b.object);
    b.t.frames(1);
    EXPECT_EQ(image.color.a, 0);
    b.t.frames(50);
    EXPECT_EQ(image.color.a, 0);
}

TEST(Blink, HoldsItsPhaseWhileTheGameIsPaused) {
    Blinking b;
    Image& image = TestEngine::add<Image>(b.object);
    b.add(0.5f, 0.5f);
    b.t.frames(1, 0.2);
    float before = image.color.a;
    // The 20 frames at scale 0 add nothing to the phase. After them it goes on from 0.2 s to 0.4
    // s, which is the 1.2 radians expected below.
    b.t.engine->time().setTimeScale(0);
    b.t.frames(20);
    EXPECT_EQ(image.color.a, before);
    b.t.engine->time().setTimeScale(1);
    b.t.frames(1, 0.2);
    EXPECT_NEAR(image.color.a, 0.5f + 0.5f * std::sin(1.2f), 1e-6);
}

TEST(Blink, LeavesAnObjectWithoutAGraphicAlone) {
    Blinking b;
    b.add(0.5f, 0.5f);
    b.t.frames(5);
    // The phase is read from the component itself, as there is no colour to show it.
    EXPECT_EQ(b.blink->table().field("time")->get(*b.blink), Value(0.0f)) << "no phase without a graphic";
}

}  // namespace
}  // namespace freerun::test
