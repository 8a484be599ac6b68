#include "platform/world/ArcGeometry.h"

#include <cmath>

namespace freerun {

PlanPose ArcGeometry::poseAt(double ds) const {
    // Along the chord, whose length 2·sin(κ·ds/2)/κ stays exact as the curvature goes to zero,
    // where the textbook (sin(h + κ·ds) − sin h)/κ loses every digit.
    const double half = 0.5 * curvature_ * ds;
    const double chord = std::abs(half) < 1e-8 ? ds : 2 * std::sin(half) / curvature_;
    const double direction = from_.heading + half;
    return {from_.x + chord * std::cos(direction), from_.y + chord * std::sin(direction),
            from_.heading + curvature_ * ds};
}

}  // namespace freerun
