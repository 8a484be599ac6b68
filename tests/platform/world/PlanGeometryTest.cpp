#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "platform/world/OpenDriveDocument.h"
#include "platform/world/ReferenceLine.h"

namespace freerun::test {
namespace {

using Doc = OpenDriveDocument;
constexpr double mm = 1e-3;

/// ∫₀ˣ cos(w²) dw and ∫₀ˣ sin(w²) dw by their power series, which converge fast for x ≤ 2.
std::pair<double, double> fresnel(double x) {
    double c = 0, s = 0, power = x, factorial = 1;  // power = x^(2k+1), factorial = k!
    for (int k = 0; k < 40; ++k) {
        const double term = power / factorial / (2 * k + 1);
        switch (k % 4) {
            case 0: c += term; break;
            case 1: s += term; break;
            case 2: c -= term; break;
            case 3: s -= term; break;
        }
        power *= x * x;
        factorial *= k + 1;
    }
    return {c, s};
}

/// The point `u` along a clothoid that starts at the origin heading +x with zero curvature and
/// curvature rate `rate`.
std::pair<double, double> clothoid(double u, double rate) {
    const double scale = std::sqrt(2 / std::abs(rate));
    auto [c, s] = fresnel(u / scale);
    return {scale * c, std::copysign(scale * s, rate)};
}

/// The geometry piece the reader's shape makes, starting at (x0, y0) heading h0, of `length`.
std::unique_ptr<ReferenceLine> line(Doc::Geometry g) { return std::make_unique<ReferenceLine>(std::vector<Doc::Geometry>{g}); }

constexpr double x0 = 12, y0 = -7, h0 = 0.6;

struct ShapeCase {
    const char* what;
    Doc::Geometry geometry;
    /// The closed form at s: x, y, heading.
    std::function<PlanPose(double)> expected;
};

PlanPose place(double u, double v, double localHeading) {
    return {x0 + u * std::cos(h0) - v * std::sin(h0), y0 + u * std::sin(h0) + v * std::cos(h0), h0 + localHeading};
}

/// The arc length of v = c·u² from 0 to u.
double parabolaLength(double c, double u) {
    const double k = 2 * c * u;
    return (u * std::sqrt(1 + k * k)) / 2 + std::asinh(k) / (4 * c);
}

/// u of the parabola v = c·u² at arc length `arc`, by bisection.
double parabolaU(double c, double arc) {
    double lo = 0, hi = arc;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (parabolaLength(c, mid) < arc ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

const double parabola = 0.002;  // v = 0.002·u², a gentle bend to the left
const double parabolaRun = parabolaLength(parabola, 100);

class ShapeAgainstClosedForm : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeAgainstClosedForm, WithinAMillimetreAtEveryS) {
    const ShapeCase& c = GetParam();
    auto reference = line(c.geometry);
    for (double f : {0.0, 0.13, 0.5, 0.77, 1.0}) {
        const double s = f * c.geometry.length;
        const PlanPose got = reference->poseAt(s);
        const PlanPose want = c.expected(s);
        EXPECT_NEAR(got.x, want.x, mm) << c.what << " at s = " << s;
        EXPECT_NEAR(got.y, want.y, mm) << c.what << " at s = " << s;
        EXPECT_NEAR(std::remainder(got.heading - want.heading, 2 * std::numbers::pi), 0, 1e-6) << c.what << " at s = " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ShapeAgainstClosedForm, ::testing::Values(
    ShapeCase{"a line", {0, x0, y0, h0, 80, Doc::Line{}}, [](double s) { return place(s, 0, 0); }},
    ShapeCase{"an arc to the right of radius 40",
              {0, x0, y0, h0, 90, Doc::Arc{-1.0 / 40}},
              [](double s) { return place(40 * std::sin(s / 40), -40 * (1 - std::cos(s / 40)), -s / 40); }},
    ShapeCase{"an arc so gentle the textbook formula loses its digits",
              {0, x0, y0, h0, 1000, Doc::Arc{1e-9}},
              [](double s) { return place(s, 0.5e-9 * s * s, 1e-9 * s); }},
    ShapeCase{"a spiral out of a straight",
              {0, x0, y0, h0, 100, Doc::Spiral{0, 0.02}},
              [](double s) {
                  auto [u, v] = clothoid(s, 0.02 / 100);
                  return place(u, v, 0.02 / 100 * s * s / 2);
              }},
    // Curvature 0.01 to 0.03 over 100 m is the stretch of the same clothoid from 50 m to 150 m.
    ShapeCase{"a spiral that starts partway along its clothoid",
              {0, x0, y0, h0, 100, Doc::Spiral{0.01, 0.03}},
              [](double s) {
                  const double rate = 0.02 / 100, u0 = 50, turn0 = rate * u0 * u0 / 2;
                  auto [xa, ya] = clothoid(u0, rate);
                  auto [xb, yb] = clothoid(u0 + s, rate);
                  const double dx = xb - xa, dy = yb - ya;
                  return place(dx * std::cos(turn0) + dy * std::sin(turn0), -dx * std::sin(turn0) + dy * std::cos(turn0),
                               rate * (u0 + s) * (u0 + s) / 2 - turn0);
              }},
    ShapeCase{"a spiral to the right that tightens from partway",
              {0, x0, y0, h0, 100, Doc::Spiral{-0.01, -0.03}},
              [](double s) {
                  const double rate = -0.02 / 100, u0 = 50, turn0 = rate * u0 * u0 / 2;
                  auto [xa, ya] = clothoid(u0, rate);
                  auto [xb, yb] = clothoid(u0 + s, rate);
                  const double dx = xb - xa, dy = yb - ya;
                  return place(dx * std::cos(turn0) + dy * std::sin(turn0), -dx * std::sin(turn0) + dy * std::cos(turn0),
                               rate * (u0 + s) * (u0 + s) / 2 - turn0);
              }},
    ShapeCase{"a spiral whose curvature does not change is an arc",
              {0, x0, y0, h0, 50, Doc::Spiral{0.02, 0.02}},
              [](double s) { return place(50 * std::sin(s / 50), 50 * (1 - std::cos(s / 50)), s / 50); }},
    ShapeCase{"a poly3 parabola, measured along its arc",
              {0, x0, y0, h0, parabolaRun, Doc::Poly3{0, 0, parabola, 0}},
              [](double s) {
                  const double u = parabolaU(parabola, s);
                  return place(u, parabola * u * u, std::atan(2 * parabola * u));
              }},
    ShapeCase{"a normalized paramPoly3 parabola",
              {0, x0, y0, h0, parabolaRun, Doc::ParamPoly3{0, 100, 0, 0, 0, 0, parabola * 10000, 0, true}},
              [](double s) {
                  const double u = parabolaU(parabola, s);
                  return place(u, parabola * u * u, std::atan(2 * parabola * u));
              }},
    ShapeCase{"a paramPoly3 over its arc length, off its start point",
              {0, x0, y0, h0, 60, Doc::ParamPoly3{2, 0.6, 0, 0, 1, 0.8, 0, 0, false}},
              [](double s) { return place(2 + 0.6 * s, 1 + 0.8 * s, std::atan2(0.8, 0.6)); }}));

TEST(ReferenceLine, HandsEachSOnToThePieceThatHoldsIt) {
    // A line, then a quarter circle to the left of radius 20, as a road's plan view lists them.
    ReferenceLine reference({{0, 0, 0, 0, 30, Doc::Line{}},
                             {30, 30, 0, 0, 10 * std::numbers::pi, Doc::Arc{0.05}}});
    const PlanPose end = reference.poseAt(30 + 10 * std::numbers::pi);
    EXPECT_NEAR(end.x, 50, mm);
    EXPECT_NEAR(end.y, 20, mm);
    EXPECT_NEAR(end.heading, std::numbers::pi / 2, 1e-9);
    EXPECT_EQ(reference.curvatureAt(29.9), 0);
    EXPECT_EQ(reference.curvatureAt(30), 0.05);
    // Past the end the line holds its last pose rather than running on.
    EXPECT_NEAR(reference.poseAt(1000).y, 20, mm);
}

TEST(CubicCurve, TellsHowLongTheCurveItDrawsIs) {
    // Given 1 cm shorter than the parabola it draws: the reader's checks compare the two.
    ReferenceLine reference({{0, 0, 0, 0, parabolaRun - 0.01, Doc::ParamPoly3{0, 100, 0, 0, 0, 0, 20, 0, true}}});
    EXPECT_NEAR(reference.pieces().front()->drawnLength(), parabolaRun, 1e-9);
    // Stretched onto its given length, it still ends where the curve does.
    const PlanPose end = reference.poseAt(parabolaRun - 0.01);
    EXPECT_NEAR(end.x, 100, 1e-6);
    EXPECT_NEAR(end.y, 20, 1e-6);
}

}  // namespace
}  // namespace freerun::test
