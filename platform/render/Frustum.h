#pragma once

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

namespace freerun {

/// The space a camera sees: a pyramid along the eye's forward axis, cut at the near and far
/// planes.
class Frustum {
public:
    /// The view from `eye` turned by `rotation`, `fieldOfView` degrees high and `aspect` times as
    /// wide, between `nearClip` and `farClip` metres ahead. A view with no extent (a field outside
    /// 0..180 degrees, the far plane not beyond the near one) holds nothing.
    Frustum(Vec3 eye, Quat rotation, float fieldOfView, float aspect, float nearClip, float farClip);
    /// The box a parallel view sees (a sun's shadow map): `halfSize` either way along the axes of
    /// `rotation` from `centre`.
    static Frustum box(Vec3 centre, Quat rotation, Vec3 halfSize);

    /// Whether the world-axis box from `min` to `max` may be in view. A box wholly outside one
    /// plane is out; one near a corner of the pyramid may count as in.
    bool overlapsBox(Vec3 min, Vec3 max) const;

private:
    Frustum() = default;

    struct Plane {
        Vec3 normal;  // points into the frustum
        float offset;
    };

    Plane planes_[6];
    bool empty_ = false;
};

}  // namespace freerun
