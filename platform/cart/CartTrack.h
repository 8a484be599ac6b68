#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Vec3.h"

namespace freerun {

/// A path for carts: a smooth curve (centripetal Catmull-Rom) through every waypoint, measured in
/// true metres. The waypoints sit in this object's space; lengths are measured there too, which
/// is metres in the world unless the object is scaled.
class CartTrack final : public Behaviour<CartTrack> {
public:
    static const FieldTable& fields();

    std::vector<Vec3> waypoints;
    /// The last waypoint runs on into the first.
    bool looped = false;

    /// Replaces the curve, for tracks made in code (a road's centre line, say).
    void setWaypoints(std::vector<Vec3> points, bool looped);

    /// Metres along the whole curve; 0 with fewer than two distinct waypoints.
    float length() const;
    /// `distance` brought onto the track: wrapped into 0..length on a looped one, clamped to
    /// 0..length on an open one.
    float wrap(float distance) const;
    /// The point `distance` metres along the curve, in world space.
    Vec3 positionAt(float distance) const;
    /// The unit direction of travel `distance` metres along the curve, in world space.
    Vec3 tangentAt(float distance) const;

protected:
    void onFieldChanged(const std::string& field) override;

private:
    /// One piece of the curve between two waypoints, with its neighbours on either side.
    struct Segment {
        Vec3 p[4];
        float knot[4];
    };
    /// A point of the arc-length table: metres from the start at curve parameter `u`, whose
    /// whole part is the segment and fraction the place in it.
    struct Sample {
        float distance;
        float u;
    };
    struct Curve {
        std::vector<Segment> segments;
        std::vector<Sample> samples;
        float length = 0;
    };

    /// The curve for the current waypoints, built when first asked for after a change.
    const Curve& curve() const;
    /// The curve's point and direction `distance` metres along, in this object's space; false
    /// if the curve has no length.
    bool locate(float distance, Vec3* position, Vec3* tangent) const;

    mutable Curve curve_;
    mutable bool built_ = false;
};

}  // namespace freerun
