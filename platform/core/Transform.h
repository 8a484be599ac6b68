#pragma once

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

namespace freerun {

class GameObject;

/// Where an object stands: local pose relative to its parent's transform, and the world pose
/// derived from the chain of parents.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    /// The parent's transform, or null for a root object.
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    void setLocalRotation(Quat q) { localRotation_ = q.normalized(); }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) { localRotation_ = Quat::euler(degrees); }

    Vec3 position() const;
    Quat rotation() const;
    /// Scale in the world, ignoring the skew a rotated non-uniform parent would give.
    Vec3 lossyScale() const;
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

private:
    GameObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace freerun
