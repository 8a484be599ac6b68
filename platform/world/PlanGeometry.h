#pragma once

namespace freerun {

/// A point of a reference line in the plan view of the file's frame, and its heading in radians
/// anticlockwise from +x.
struct PlanPose {
    double x = 0, y = 0, heading = 0;
};

/// One piece of a road's reference line: a curve in the plan view, measured by arc length from
/// where it starts.
class PlanGeometry {
public:
    PlanGeometry(double start, double length) : start_(start), length_(length) {}
    virtual ~PlanGeometry() = default;

    /// The road's s where this piece starts.
    double start() const { return start_; }
    double length() const { return length_; }

    /// The pose `ds` along the piece, ds in [0, length].
    virtual PlanPose poseAt(double ds) const = 0;
    /// The curvature `ds` along the piece: positive turns left (anticlockwise).
    virtual double curvatureAt(double ds) const = 0;
    /// The length of the curve the parameters draw. A file may give `length` a little off it;
    /// the piece is then stretched to its given length.
    virtual double drawnLength() const { return length_; }

private:
    double start_, length_;
};

}  // namespace freerun
