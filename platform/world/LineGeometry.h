#pragma once

#include "platform/world/PlanGeometry.h"

namespace freerun {

/// A straight piece of reference line.
class LineGeometry final : public PlanGeometry {
public:
    LineGeometry(double start, double length, PlanPose from) : PlanGeometry(start, length), from_(from) {}

    PlanPose poseAt(double ds) const override;
    double curvatureAt(double) const override { return 0; }

private:
    PlanPose from_;
};

}  // namespace freerun
