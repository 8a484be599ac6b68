#include <gtest/gtest.h>

#include "platform/input/Keyboard.h"

namespace freerun {
namespace {

void frames(Keyboard& k, int n) {
    for (int i = 0; i < n; ++i) k.update(1.0f / 60);
}

TEST(Keyboard, HeldKeysAreHeldUntilReleased) {
    Keyboard k;
    k.setKey("Z", true);
    k.setKey("Z", true);
    EXPECT_TRUE(k.held("Z"));
    k.setKey("Z", false);
    EXPECT_FALSE(k.held("Z"));
    EXPECT_TRUE(Keyboard::isKnownKey("Space"));
    EXPECT_TRUE(Keyboard::isKnownKey("Q"));
    EXPECT_FALSE(Keyboard::isKnownKey("q"));
    EXPECT_FALSE(Keyboard::isKnownKey("Q1"));
}

TEST(Keyboard, TheHorizontalAxisRampsSaturatesFallsBackAndSnapsOnReversal) {
    Keyboard k;
    k.setKey("RightArrow", true);
    frames(k, 10);
    EXPECT_NEAR(k.axis("Horizontal"), 0.5f, 1e-5);
    frames(k, 30);
    EXPECT_FLOAT_EQ(k.axis("Horizontal"), 1);
    k.setKey("RightArrow", false);
    frames(k, 10);
    EXPECT_NEAR(k.axis("Horizontal"), 0.5f, 1e-5);
    k.setKey("LeftArrow", true);
    frames(k, 1);
    EXPECT_NEAR(k.axis("Horizontal"), -0.05f, 1e-5) << "reversing starts from 0";
    k.setKey("RightArrow", true);
    frames(k, 40);
    EXPECT_FLOAT_EQ(k.axis("Horizontal"), 0) << "both arrows cancel";
    EXPECT_EQ(k.axis("Vertical"), 0);
}

}  // namespace
}  // namespace freerun
