/*
 * Checks which keys are held, which key names exist, and how the arrow keys drive the "Horizontal"
 * axis. setKey only records a key's state; the axis moves when update is called with the time
 * passed, so the axis tests set keys first and then run frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/input/Keyboard.h"

namespace freerun {
namespace {

TEST(Keyboard, AKeyIsHeldFromItsPressToItsRelease) {
    Keyboard k;
    k.setKey("Z", true);
    // Held is a state and not a count of presses.
    k.setKey("Z", true);
    k.setKey("X", true);
    EXPECT_TRUE(k.held("Z"));
    k.setKey("Z", false);
    EXPECT_FALSE(k.held("Z")) << "a repeated press is released by one release";
    EXPECT_TRUE(k.held("X"));
    k.setKey("Space", false);
    EXPECT_FALSE(k.held("Space"));
}

TEST(Keyboard, KnowsEveryLetterDigitAndNamedKeyAndNothingElse) {
    for (char c = 'A'; c <= 'Z'; ++c) EXPECT_TRUE(Keyboard::isKnownKey(std::string(1, c))) << c;
    for (char c = '0'; c <= '9'; ++c) EXPECT_TRUE(Keyboard::isKnownKey(std::string(1, c))) << c;
    for (const char* name : {"Space", "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "Escape", "Tab", "Return",
                             "Backspace", "F1", "F3", "F5", "F11", "F12"})
        EXPECT_TRUE(Keyboard::isKnownKey(name)) << name;
    // Names are case-sensitive, and the function keys have gaps: F1 and F3 are known, F2 is not.
    for (const char* name : {"", "q", "Q1", "space", "F2", "LeftShift", "Left"})
        EXPECT_FALSE(Keyboard::isKnownKey(name)) << name;
}

class HorizontalAxis : public ::testing::Test {
protected:
    void frames(int n) {
        // At three units a second each frame moves the axis by 0.05, so 10 frames reach 0.5 and 20
        // go from rest to the end.
        for (int i = 0; i < n; ++i) k.update(1.0f / 60);
    }
    float horizontal() const { return k.axis("Horizontal"); }

    Keyboard k;
};

TEST_F(HorizontalAxis, RampsAtThreeUnitsASecondAndSaturates) {
    k.setKey("RightArrow", true);
    frames(10);
    EXPECT_NEAR(horizontal(), 0.5f, 1e-5);
    frames(30);
    EXPECT_FLOAT_EQ(horizontal(), 1);
}

TEST_F(HorizontalAxis, FallsBackToRestWhenLetGoAndStaysThere) {
    k.setKey("RightArrow", true);
    frames(60);
    k.setKey("RightArrow", false);
    frames(10);
    EXPECT_NEAR(horizontal(), 0.5f, 1e-5);
    // Only 10 of these are needed to reach 0; the others show that it stops there.
    frames(30);
    EXPECT_EQ(horizontal(), 0) << "rest is exactly 0, no overshoot";
}

TEST_F(HorizontalAxis, ReversingJumpsToZeroBeforeRampingTheOtherWay) {
    k.setKey("RightArrow", true);
    frames(60);
    k.setKey("RightArrow", false);
    k.setKey("LeftArrow", true);
    frames(1);
    // One frame's ramp from 0. Without the jump the axis would have come down from 1 to 0.95.
    EXPECT_NEAR(horizontal(), -0.05f, 1e-5);
    frames(59);
    k.setKey("LeftArrow", false);
    k.setKey("RightArrow", true);
    frames(1);
    EXPECT_NEAR(horizontal(), 0.05f, 1e-5);
}

TEST_F(HorizontalAxis, BothArrowsCancelAndOnlyArrowsSteer) {
    k.setKey("RightArrow", true);
    frames(60);
    k.setKey("LeftArrow", true);
    // Twice the 20 frames it takes to fall from 1 to 0.
    frames(40);
    EXPECT_EQ(horizontal(), 0) << "both arrows held";

    Keyboard letters;
    letters.setKey("A", true);
    letters.setKey("D", true);
    letters.update(1);
    EXPECT_EQ(letters.axis("Horizontal"), 0) << "A is the brake, not steering";
}

TEST_F(HorizontalAxis, OtherAxisNamesReadZero) {
    k.setKey("RightArrow", true);
    k.setKey("UpArrow", true);
    frames(60);
    EXPECT_EQ(k.axis("Vertical"), 0);
    // The axis name is case-sensitive too.
    EXPECT_EQ(k.axis("horizontal"), 0);
}

}  // namespace
}  // namespace freerun
