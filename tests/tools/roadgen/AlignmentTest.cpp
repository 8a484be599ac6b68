#include "tools/roadgen/Alignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace freerun::roadgen::test {
namespace {

constexpr double pi = std::numbers::pi;

/// A square ring of 1 km sides, its corners rounded by 300 m arcs between 100 m clothoids.
Alignment square() {
    return Alignment("Ring", {{0, 0, 300, 100}, {1000, 0, 300, 100}, {1000, 1000, 300, 100}, {0, 1000, 300, 100}}, true);
}

TEST(Alignment, ARingRunsSmoothlyRoundItsCornersAndBackToItsStart) {
    const Alignment ring = square();
    // Round a corner the arc's centre lies on the bisector; the length is four straights and
    // four corners of a quarter turn each.
    double worst = 0;
    for (double s = 0; s < ring.length(); s += 0.5) {
        const PlanPose a = ring.pose(s), b = ring.pose(s + 0.5);
        // Heading follows the direction of travel: no kink anywhere, joins included.
        const double chord = std::atan2(b.y - a.y, b.x - a.x);
        worst = std::max(worst, std::abs(std::remainder(chord - a.heading, 2 * pi)));
        EXPECT_LE(std::abs(ring.curvature(s)), 1.0 / 300 + 1e-9) << "at s " << s;
    }
    EXPECT_LT(worst, 0.5 / 300);
    const PlanPose start = ring.pose(0), end = ring.pose(ring.length());
    EXPECT_NEAR(start.x, end.x, 1e-6);
    EXPECT_NEAR(start.y, end.y, 1e-6);
    EXPECT_NEAR(std::remainder(start.heading - end.heading, 2 * pi), 0, 1e-9);
    EXPECT_LT(ring.length(), 4000);
    EXPECT_GT(ring.length(), 4000 - 4 * 2 * 300 + 4 * pi / 2 * 300 - 50);
}

TEST(Alignment, ThePointNearestAPlaceIsFoundOnTheWholeRingOrInAWindow) {
    const Alignment ring = square();
    const double s = ring.project(500, -20);
    EXPECT_NEAR(ring.pose(s).x, 500, 1e-3);
    EXPECT_NEAR(ring.pose(s).y, 0, 1e-3);
    // Searched only near the far side, the answer stays there.
    const double top = ring.project(500, 1000);
    const double far = ring.project(500, -20, top - 300, top + 300);
    EXPECT_NEAR(ring.pose(far).y, 1000, 1e-3);
    // Round a closed plan a window may start before zero and still answer within a lap.
    const double wrapped = ring.project(ring.pose(5).x, ring.pose(5).y, -50, 50);
    EXPECT_NEAR(wrapped, 5, 1e-3);
}

TEST(Alignment, CurvesThatDoNotFitAreRefusedNamingTheRouteAndThePoint) {
    struct Case {
        const char* what;
        std::vector<IntersectionPoint> points;
        const char* message;
    };
    const Case cases[] = {
        {"curves overlapping on a short leg", {{0, 0}, {100, 0, 400, 100}, {100, 100, 400, 100}, {200, 100}}, "its curve and the next one need"},
        {"a turn without a radius", {{0, 0}, {100, 0}, {100, 100}}, "needs a radius"},
        {"transitions longer than the turn", {{0, 0}, {1000, 0, 1000, 400}, {2000, 10}}, "transitions"},
    };
    for (const Case& c : cases) {
        try {
            Alignment("Line", c.points, false);
            ADD_FAILURE() << c.what << " was laid out";
        } catch (const DesignError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace freerun::roadgen::test
