#include "platform/render/Frustum.h"

#include <cmath>
#include <numbers>

namespace freerun {

Frustum::Frustum(Vec3 eye, Quat rotation, float fieldOfView, float aspect, float nearClip, float farClip) {
    empty_ = !(fieldOfView > 0 && fieldOfView < 180 && aspect > 0 && farClip > nearClip);
    if (empty_) return;
    const float tanV = std::tan(fieldOfView * std::numbers::pi_v<float> / 360);
    const float tanH = tanV * aspect;
    const Vec3 forward = rotation * Vec3{0, 0, 1};
    auto through = [&](Vec3 localNormal) {
        const Vec3 n = (rotation * localNormal).normalized();
        return Plane{n, -Vec3::dot(n, eye)};
    };
    // The four sides pass through the eye; a point is inside each when it lies within the
    // half-angle of the view, x ≤ z·tanH and so on in the camera's own axes.
    planes_[0] = through({-1, 0, tanH});
    planes_[1] = through({1, 0, tanH});
    planes_[2] = through({0, -1, tanV});
    planes_[3] = through({0, 1, tanV});
    planes_[4] = {forward, -Vec3::dot(forward, eye) - nearClip};
    planes_[5] = {-forward, Vec3::dot(forward, eye) + farClip};
}

Frustum Frustum::box(Vec3 centre, Quat rotation, Vec3 halfSize) {
    Frustum f;
    const Vec3 axes[3] = {rotation * Vec3{1, 0, 0}, rotation * Vec3{0, 1, 0}, rotation * Vec3{0, 0, 1}};
    const float half[3] = {halfSize.x, halfSize.y, halfSize.z};
    for (int i = 0; i < 3; ++i) {
        const Vec3 n = axes[i];
        f.planes_[2 * i] = {n, -Vec3::dot(n, centre) + half[i]};
        f.planes_[2 * i + 1] = {-n, Vec3::dot(n, centre) + half[i]};
    }
    return f;
}

bool Frustum::overlapsBox(Vec3 min, Vec3 max) const {
    if (empty_) return false;
    for (const Plane& p : planes_) {
        // The corner furthest along the plane's normal: if even it is outside, all of the box is.
        const Vec3 corner{p.normal.x >= 0 ? max.x : min.x, p.normal.y >= 0 ? max.y : min.y,
                          p.normal.z >= 0 ? max.z : min.z};
        if (Vec3::dot(p.normal, corner) + p.offset < 0) return false;
    }
    return true;
}

}  // namespace freerun
