/*
 * Keeps each object's local pose and works out its world pose on demand. A setter that changes the
 * local pose calls `worldMoved`, which marks the known poses below it as out of date; the next
 * read through `world` climbs the parents to a known pose and fills in the rest. The world-space
 * setters convert to local values first and so take the same path.
 */
#include "platform/core/Transform.h"

#include <cstring>

#include "platform/core/GameObject.h"

namespace freerun {

namespace {

// An axis scaled to 0 has no inverse; it gives 0 here, which keeps infinities and NaN from that
// division out of local positions.
Vec3 divideSafely(Vec3 v, Vec3 s) {
    auto d = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}

/// Bit for bit, so that writing back the value a transform holds (a resting body after a step,
/// a layout pass) leaves its world pose as it is, while −0 for 0 still counts as a change.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setLocalPosition(Vec3 p) {
    if (sameBits(p, localPosition_)) return;
    localPosition_ = p;
    worldMoved();
}

void Transform::setLocalRotation(Quat q) {
    // Normalized before the comparison, because the stored rotation was normalized too.
    q = q.normalized();
    if (sameBits(q, localRotation_)) return;
    localRotation_ = q;
    worldMoved();
}

void Transform::setLocalScale(Vec3 s) {
    if (sameBits(s, localScale_)) return;
    localScale_ = s;
    worldMoved();
}

void Transform::setLocalEulerAngles(Vec3 degrees) {
    const Quat q = Quat::euler(degrees);
    if (sameBits(q, localRotation_)) return;
    localRotation_ = q;
    worldMoved();
}

void Transform::worldMoved() {
    ++worldVersion_;
    // Working out a child's pose works out its parent's first, so below an unknown pose none is
    // known and the walk can stop.
    if (!worldKnown_) return;
    worldKnown_ = false;
    for (auto& child : owner_.children()) child->transform().worldMoved();
}

const Transform::WorldPose& Transform::world() const {
    if (worldKnown_) return world_;
    if (const Transform* p = parent()) {
        const WorldPose& up = p->world();
        // Scale, then turn, then move: a parent at (1, 0, 0) with yaw 90 and scale 2 puts a child
        // at local (0, 0, 1) at about (3, 0, 0).
        world_.position = up.position + up.rotation * Vec3::scale(up.scale, localPosition_);
        world_.rotation = (up.rotation * localRotation_).normalized();
        world_.scale = Vec3::scale(up.scale, localScale_);
    } else {
        world_ = {localPosition_, localRotation_, localScale_};
    }
    worldKnown_ = true;
    return world_;
}

void Transform::setPosition(Vec3 world) {
    Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

void Transform::setRotation(Quat world) {
    Transform* p = parent();
    // World is parent times local, so the parent's inverse goes on the left.
    setLocalRotation(p ? p->rotation().inverse() * world : world);
}

Vec3 Transform::transformPoint(Vec3 local) const {
    const WorldPose& w = world();
    return w.position + w.rotation * Vec3::scale(w.scale, local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const WorldPose& w = this->world();
    // Undoes `transformPoint` in reverse order: move, turn, scale.
    return divideSafely(w.rotation.inverse() * (world - w.position), w.scale);
}

}  // namespace freerun
