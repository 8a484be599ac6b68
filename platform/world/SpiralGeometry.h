#pragma once

#include <vector>

#include "platform/world/PlanGeometry.h"

namespace freerun {

/// A clothoid: curvature changing linearly from `curvStart` to `curvEnd` over the length. One
/// that starts at a curvature other than zero is the stretch of a clothoid that begins partway
/// along it. The curvatures must differ (equal ones make an arc).
class SpiralGeometry final : public PlanGeometry {
public:
    SpiralGeometry(double start, double length, PlanPose from, double curvStart, double curvEnd);

    PlanPose poseAt(double ds) const override;
    double curvatureAt(double ds) const override { return curvStart_ + rate_ * ds; }

private:
    double headingAt(double ds) const { return from_.heading + ds * (curvStart_ + 0.5 * rate_ * ds); }
    /// The position `ds` along, integrated onwards from the knot at or before it.
    PlanPose integrateFrom(const PlanPose& knot, double knotDs, double ds) const;

    PlanPose from_;
    double curvStart_, rate_;
    /// Poses every `knotSpacing_` along, so no integral spans more than one short stretch.
    double knotSpacing_;
    std::vector<PlanPose> knots_;
};

}  // namespace freerun
