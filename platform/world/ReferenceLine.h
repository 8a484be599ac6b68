#pragma once

#include <memory>
#include <vector>

#include "platform/world/OpenDriveDocument.h"
#include "platform/world/PlanGeometry.h"

namespace freerun {

/// A road's reference line in the plan view: its geometry pieces in order of s, in the file's
/// frame.
class ReferenceLine {
public:
    ReferenceLine() = default;
    /// The pieces of `planView`, which come in ascending s with positive lengths. A spiral whose
    /// curvature does not change is made an arc.
    explicit ReferenceLine(const std::vector<OpenDriveDocument::Geometry>& planView);

    /// The pose at s, held to the ends of the line and of each piece.
    PlanPose poseAt(double s) const;
    /// The curvature at s: positive turns left.
    double curvatureAt(double s) const;

    const std::vector<std::unique_ptr<PlanGeometry>>& pieces() const { return pieces_; }
    /// The piece that holds at s.
    const PlanGeometry& pieceAt(double s) const;

private:
    std::vector<std::unique_ptr<PlanGeometry>> pieces_;
};

}  // namespace freerun
