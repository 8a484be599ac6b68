#pragma once

#include "platform/core/Vec3.h"

namespace freerun {

/// A unit quaternion rotation. Euler angles are in degrees and apply z first, then x, then y;
/// a positive yaw turns +z towards +x, a positive pitch turns +z towards −y.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat identity() { return {}; }
    /// Rotation by `degrees` about the unit `axis`.
    static Quat angleAxis(float degrees, Vec3 axis);
    /// Rotation from Euler angles in degrees (applied z, x, y).
    static Quat euler(Vec3 degrees);

    Quat operator*(const Quat& o) const;
    Vec3 operator*(Vec3 v) const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    constexpr bool operator==(const Quat&) const = default;
    Quat normalized() const;
    /// `t` (0..1) of the way from `a` to `b` the short way round; for the small turns between
    /// two physics steps as good as a spherical blend.
    static Quat nlerp(Quat a, Quat b, float t);
    /// The Euler angles in degrees, each in [0, 360), that `euler` turns back into this rotation.
    Vec3 eulerAngles() const;
};

}  // namespace freerun
