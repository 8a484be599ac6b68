/*
 * Tabulates arc length against the curve parameter once, at construction, then answers each pose
 * or curvature query by turning a distance along the piece back into a parameter. A query scales
 * its distance onto the drawn curve, finds the knot interval holding that arc length, refines the
 * parameter there, and evaluates the cubics at the result. The two factories differ in where the
 * table ends and in which length counts as drawn.
 */
#include "platform/world/CubicCurveGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/world/GaussLegendre.h"

namespace freerun {

namespace {

constexpr double metresPerKnot = 5;
constexpr int minKnots = 8;
constexpr int maxKnots = 20000;

}  // namespace

CubicCurveGeometry CubicCurveGeometry::poly3(double start, double length, PlanPose from, Cubic v) {
    // The arc is never shorter than its run in u, so a table out to u = length covers it.
    CubicCurveGeometry curve(start, length, from, Cubic{0, 1, 0, 0}, v, length);
    curve.drawnLength_ = length;
    return curve;
}

CubicCurveGeometry CubicCurveGeometry::paramPoly3(double start, double length, PlanPose from, Cubic u, Cubic v,
                                                  double pEnd) {
    // The table ends exactly at pEnd, so its last entry is the curve's own length, which need not
    // equal the given one.
    CubicCurveGeometry curve(start, length, from, u, v, pEnd);
    curve.drawnLength_ = curve.knotArc_.back();
    return curve;
}

CubicCurveGeometry::CubicCurveGeometry(double start, double length, PlanPose from, Cubic u, Cubic v, double tableEnd)
    : PlanGeometry(start, length), from_(from), u_(u), v_(v) {
    // A 12 m piece would need 3 intervals and gets 8; a 100 m piece gets 20, so 21 knots.
    const int intervals = std::clamp(static_cast<int>(std::ceil(length / metresPerKnot)), minKnots, maxKnots);
    knotSpacing_ = tableEnd / intervals;
    knotArc_.reserve(static_cast<std::size_t>(intervals) + 1);
    knotArc_.push_back(0);
    for (int i = 1; i <= intervals; ++i)
        knotArc_.push_back(knotArc_.back() + integrateGaussLegendre([this](double p) { return speed(p); },
                                                                    (i - 1) * knotSpacing_, i * knotSpacing_));
}

double CubicCurveGeometry::speed(double p) const { return std::hypot(u_.slope(p), v_.slope(p)); }

double CubicCurveGeometry::arcLength(double p) const {
    const auto last = static_cast<double>(knotArc_.size() - 1);
    // Clamping before the cast keeps a negative p from becoming a huge index.
    const auto index = static_cast<std::size_t>(std::clamp(std::floor(p / knotSpacing_), 0.0, last));
    const double knotP = static_cast<double>(index) * knotSpacing_;
    return knotArc_[index] + integrateGaussLegendre([this](double q) { return speed(q); }, knotP, p);
}

double CubicCurveGeometry::parameterAt(double arc) const {
    // Finds the first knot strictly beyond arc, so the interval starts one entry earlier; arcs
    // outside the table give its first or last parameter.
    auto above = std::upper_bound(knotArc_.begin(), knotArc_.end(), arc);
    if (above == knotArc_.begin()) return 0;
    if (above == knotArc_.end()) return knotSpacing_ * static_cast<double>(knotArc_.size() - 1);
    const auto index = static_cast<std::size_t>(above - knotArc_.begin()) - 1;
    double lo = static_cast<double>(index) * knotSpacing_, hi = lo + knotSpacing_;
    const double a0 = knotArc_[index], a1 = *above;
    double p = lo + (hi - lo) * (a1 > a0 ? (arc - a0) / (a1 - a0) : 0);
    // Newton's steps on the arc length, kept inside the knot interval, where it is monotonic.
    for (int i = 0; i < 30; ++i) {
        const double error = arcLength(p) - arc;
        if (std::abs(error) < 1e-10) break;
        (error > 0 ? hi : lo) = p;
        const double v = speed(p);
        double next = v > 1e-12 ? p - error / v : 0.5 * (lo + hi);
        // Written as a negation so that a NaN also falls back to halving the bracket.
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        p = next;
    }
    return p;
}

double CubicCurveGeometry::parameterOf(double ds) const {
    // If a 100 m piece draws 102 m of curve, ds = 50 looks up arc 51.
    return parameterAt(length() > 0 ? ds * drawnLength_ / length() : 0);
}

PlanPose CubicCurveGeometry::poseAt(double ds) const {
    const double p = parameterOf(ds);
    const double u = u_.at(p), v = v_.at(p);
    const double c = std::cos(from_.heading), s = std::sin(from_.heading);
    return {from_.x + u * c - v * s, from_.y + u * s + v * c, from_.heading + std::atan2(v_.slope(p), u_.slope(p))};
}

double CubicCurveGeometry::curvatureAt(double ds) const {
    const double p = parameterOf(ds);
    const double du = u_.slope(p), dv = v_.slope(p);
    const double speedCubed = std::pow(du * du + dv * dv, 1.5);
    // Positive where the curve bends left, towards +v; a point where the curve stands still gives
    // 0 instead of a division by nearly zero.
    return speedCubed > 1e-18 ? (du * v_.bend(p) - dv * u_.bend(p)) / speedCubed : 0;
}

}  // namespace freerun
