#pragma once

#include <cstdint>

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

namespace freerun {

class GameObject;

/// Where an object stands: local pose relative to its parent's transform, and the world pose
/// derived from the chain of parents. The world pose is kept once worked out and worked out again
/// only after this transform or one of its ancestors moved, so reading it is cheap.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    /// The parent's transform, or null for a root object.
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees);

    Vec3 position() const { return world().position; }
    Quat rotation() const { return world().rotation; }
    /// Scale in the world, ignoring the skew a rotated non-uniform parent would give.
    Vec3 lossyScale() const { return world().scale; }
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }

    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

    /// Turns about the object's own axes by Euler degrees (z, then x, then y).
    void rotate(Vec3 degrees) { setLocalRotation(localRotation_ * Quat::euler(degrees)); }
    /// Turns about the object's own `axis` by `degrees`.
    void rotate(Vec3 axis, float degrees) {
        setLocalRotation(localRotation_ * Quat::angleAxis(degrees, axis));
    }
    /// Moves by a world-space offset.
    void translate(Vec3 worldOffset) { setPosition(position() + worldOffset); }

    /// A point given in this object's local space, in world space.
    Vec3 transformPoint(Vec3 local) const;
    /// A world-space point in this object's local space.
    Vec3 inverseTransformPoint(Vec3 world) const;

    /// Grows each time the world pose may have changed: this transform's local pose, an
    /// ancestor's, or the parent itself. Whatever is worked out from the world pose can be kept
    /// for as long as this stays the same.
    std::uint64_t worldVersion() const { return worldVersion_; }
    /// The world pose is out of date: the object moved to another parent, or an ancestor moved.
    void parentChanged() { worldMoved(); }

private:
    struct WorldPose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };

    const WorldPose& world() const;
    /// Marks this world pose and those below it out of date. One that is already out of date
    /// has none below it that is not, so the walk stops there.
    void worldMoved();

    GameObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    mutable WorldPose world_;
    mutable bool worldKnown_ = false;
    std::uint64_t worldVersion_ = 0;
};

}  // namespace freerun
