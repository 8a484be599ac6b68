/*
 * Steps a UI image's alpha through FadeInImage and checks when the script switches its object off.
 * Fading sets up the image, its starting alpha and the fade speed before any frame runs. The tests
 * then count frames, so the expected alpha follows from the speed times 0.02 s for each one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/Image.h"
#include "script/run/FadeInImage.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

/// A UI image of colour (0.2, 0.4, 0.6, alpha) fading at `speed` per second, in 0.02 s frames
/// of one physics step each.
struct Fading {
    TestEngine t;
    GameObject* object = nullptr;
    Image* image = nullptr;

    Fading(float alpha, float speed) {
        object = &t.object("Fade");
        image = &TestEngine::add<Image>(*object);
        image->color = {0.2f, 0.4f, 0.6f, alpha};
        TestEngine::add<FadeInImage>(*object).fadeSpeed = speed;
    }
};

TEST(FadeInImage, SwitchesItsObjectOffOnlyOnceTheAlphaIsBelowZero) {
    // The alpha goes 1, 0.5, 0, -0.5, all exact in floating point, which is why the colour can be
    // compared with EXPECT_EQ.
    Fading f(1, -25);  // exactly -0.5 a step
    f.t.frames(2);
    EXPECT_EQ(f.image->color, (Color{0.2f, 0.4f, 0.6f, 0}));
    EXPECT_TRUE(f.object->activeSelf()) << "an alpha of exactly 0 is not yet below 0";
    f.t.frames(1);
    EXPECT_FLOAT_EQ(f.image->color.a, -0.5f);
    EXPECT_FALSE(f.object->activeSelf());
    f.t.frames(3);
    EXPECT_FLOAT_EQ(f.image->color.a, -0.5f) << "an inactive object takes no more steps";
}

TEST(FadeInImage, FadingOutAtHalfASecondTakesAboutTwoSeconds) {
    Fading f(1, -0.5f);
    // Each step takes off 0.01, so about 0.02 is left here. Rounding decides which step near the
    // hundredth first falls below 0, hence the margin of two frames on either side.
    f.t.frames(98);
    EXPECT_TRUE(f.object->activeSelf());
    f.t.frames(4);
    EXPECT_FALSE(f.object->activeSelf());
    EXPECT_LT(f.image->color.a, 0);
    EXPECT_GT(f.image->color.a, -0.01f) << "switched off at the first step below 0";
}

TEST(FadeInImage, RisesPastOneUnclampedHoldsWhilePausedAndLogsItsStart) {
    Fading f(0.9f, 1);
    // Ten steps of 0.02 add 0.2 to the starting 0.9.
    f.t.frames(10);
    EXPECT_NEAR(f.image->color.a, 1.1f, 1e-5);
    EXPECT_TRUE(f.object->activeSelf());
    f.t.engine->time().setTimeScale(0);
    f.t.frames(10);
    EXPECT_NEAR(f.image->color.a, 1.1f, 1e-5);
    const auto& lines = f.t.engine->log().lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "MustFirstStart Start"), 1);
}

}  // namespace
}  // namespace freerun::test
