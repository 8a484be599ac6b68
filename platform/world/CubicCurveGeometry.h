#pragma once

#include <vector>

#include "platform/world/PlanGeometry.h"

namespace freerun {

/// A piece of reference line drawn by cubics of a parameter p in the piece's own frame (u along
/// the starting heading, v to its left): poly3 (u = p, v a cubic of u) and paramPoly3 (u and v
/// both cubics of p). Neither p nor u is the arc length, so an arc-length table maps s to p.
class CubicCurveGeometry final : public PlanGeometry {
public:
    struct Cubic {
        double a = 0, b = 0, c = 0, d = 0;
        double at(double p) const { return a + p * (b + p * (c + p * d)); }
        double slope(double p) const { return b + p * (2 * c + p * 3 * d); }
        double bend(double p) const { return 2 * c + p * 6 * d; }
    };

    /// v = `v`(u), running for `length` of arc from u = 0.
    static CubicCurveGeometry poly3(double start, double length, PlanPose from, Cubic v);
    /// (u, v) = (`u`(p), `v`(p)) for p in [0, `pEnd`], stretched onto `length`.
    static CubicCurveGeometry paramPoly3(double start, double length, PlanPose from, Cubic u, Cubic v, double pEnd);

    PlanPose poseAt(double ds) const override;
    double curvatureAt(double ds) const override;
    double drawnLength() const override { return drawnLength_; }

private:
    CubicCurveGeometry(double start, double length, PlanPose from, Cubic u, Cubic v, double tableEnd);

    double speed(double p) const;
    /// The arc length from p = 0 to `p`.
    double arcLength(double p) const;
    /// The p at which the curve has run `arc` metres, within the table.
    double parameterAt(double arc) const;
    /// The p of a point `ds` along the piece as the road measures it.
    double parameterOf(double ds) const;

    PlanPose from_;
    Cubic u_, v_;
    double drawnLength_ = 0;
    /// Arc length at p = i·knotSpacing_.
    double knotSpacing_ = 0;
    std::vector<double> knotArc_;
};

}  // namespace freerun
