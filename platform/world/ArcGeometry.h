#pragma once

#include "platform/world/PlanGeometry.h"

namespace freerun {

/// A piece of reference line of constant curvature (positive turns left).
class ArcGeometry final : public PlanGeometry {
public:
    ArcGeometry(double start, double length, PlanPose from, double curvature)
        : PlanGeometry(start, length), from_(from), curvature_(curvature) {}

    PlanPose poseAt(double ds) const override;
    double curvatureAt(double) const override { return curvature_; }

private:
    PlanPose from_;
    double curvature_;
};

}  // namespace freerun
