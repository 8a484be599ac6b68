/*
 * Steps ds along the start pose's heading, which a straight piece keeps throughout.
 */
#include "platform/world/LineGeometry.h"

#include <cmath>

namespace freerun {

PlanPose LineGeometry::poseAt(double ds) const {
    return {from_.x + ds * std::cos(from_.heading), from_.y + ds * std::sin(from_.heading), from_.heading};
}

}  // namespace freerun
