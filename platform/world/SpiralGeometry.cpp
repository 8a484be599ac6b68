/*
 * Finds poses on a curve of linearly changing curvature by integrating the cosine and sine of its
 * heading. The constructor chains knots along the curve, and `poseAt` integrates onwards from one
 * of them.
 */
#include "platform/world/SpiralGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/world/GaussLegendre.h"

namespace freerun {

namespace {

// Between knots the heading turns at most this much and the stretch is at most this long,
// which keeps the eight-point quadrature at round-off.
constexpr double maxKnotTurn = 0.1;
constexpr double maxKnotSpacing = 20;
constexpr int maxKnots = 100000;

}  // namespace

SpiralGeometry::SpiralGeometry(double start, double length, PlanPose from, double curvStart, double curvEnd)
    : PlanGeometry(start, length), from_(from), curvStart_(curvStart), rate_((curvEnd - curvStart) / length) {
    // An upper bound on the turning. Length 100 with curvature 0 to 0.01 gives 1 radian, so 10
    // intervals of 10 m, as length alone asks for only 5.
    const double turn = std::max(std::abs(curvStart), std::abs(curvEnd)) * length;
    const double wanted = std::ceil(std::max(length / maxKnotSpacing, turn / maxKnotTurn));
    const int intervals = static_cast<int>(std::clamp(wanted, 1.0, static_cast<double>(maxKnots)));
    knotSpacing_ = length / intervals;
    knots_.reserve(static_cast<std::size_t>(intervals) + 1);
    knots_.push_back(from_);
    for (int i = 1; i <= intervals; ++i)
        knots_.push_back(integrateFrom(knots_.back(), (i - 1) * knotSpacing_, i * knotSpacing_));
}

PlanPose SpiralGeometry::integrateFrom(const PlanPose& knot, double knotDs, double ds) const {
    const double x = integrateGaussLegendre([this](double u) { return std::cos(headingAt(u)); }, knotDs, ds);
    const double y = integrateGaussLegendre([this](double u) { return std::sin(headingAt(u)); }, knotDs, ds);
    // Heading comes from the closed formula, so integration error never builds up in it.
    return {knot.x + x, knot.y + y, headingAt(ds)};
}

PlanPose SpiralGeometry::poseAt(double ds) const {
    const auto last = static_cast<double>(knots_.size() - 1);
    // A negative `ds` integrates backwards from the first knot; one past the end continues from
    // the last.
    const auto index = static_cast<std::size_t>(std::clamp(std::floor(ds / knotSpacing_), 0.0, last));
    return integrateFrom(knots_[index], static_cast<double>(index) * knotSpacing_, ds);
}

}  // namespace freerun
