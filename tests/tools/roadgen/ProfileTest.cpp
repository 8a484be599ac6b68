#include "tools/roadgen/Profile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tools/roadgen/Alignment.h"

namespace freerun::roadgen::test {
namespace {

TEST(Profile, GradesMeetInParabolasSoTheGradeNeverJumps) {
    // Level, up 4% over a crest-free sag, then level again: each point rounded by 200 m.
    const Profile p("Hill", {{0, 10}, {500, 10, 200}, {1000, 30, 200}, {1500, 30}}, 1500, false);
    EXPECT_DOUBLE_EQ(p.elevation(0), 10);
    EXPECT_NEAR(p.elevation(399), 10, 1e-9);      // before the first curve
    EXPECT_NEAR(p.elevation(750), 20, 1e-9);      // halfway up the straight grade
    EXPECT_NEAR(p.grade(750), 0.04, 1e-12);
    EXPECT_NEAR(p.elevation(1500), 30, 1e-9);
    // A parabola of 200 m over a 4% change passes the point of intersection 0.04·200/8 above it.
    EXPECT_NEAR(p.elevation(500), 10 + 0.04 * 200 / 8, 1e-9);
    for (double s = 1; s < 1500; s += 1) EXPECT_LT(std::abs(p.grade(s) - p.grade(s - 1)), 0.04 / 200 * 1.01) << "at s " << s;
    EXPECT_NEAR(p.steepestGrade(), 0.04, 1e-12);
    EXPECT_NEAR(p.tightestVerticalRadius(), 200 / 0.04, 1e-6);
}

TEST(Profile, ARoundProfileMeetsItselfAtTheStart) {
    const Profile p("Ring", {{0, 50, 200}, {1000, 60, 200}, {2000, 50, 200}, {3000, 40, 200}}, 4000, true);
    EXPECT_NEAR(p.elevation(0), p.elevation(4000), 1e-9);
    EXPECT_NEAR(p.grade(1e-6), p.grade(4000 - 1e-6), 1e-6);
}

TEST(Profile, CurvesOverlappingTheirNeighboursAreRefused) {
    EXPECT_THROW(Profile("Short", {{0, 0}, {100, 5, 150}, {200, 0, 150}, {300, 0}}, 300, false), DesignError);
}

}  // namespace
}  // namespace freerun::roadgen::test
