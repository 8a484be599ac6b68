#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Vec3.h"

class btCollisionShape;

namespace freerun {

class PhysicsWorld;
class Rigidbody;

/// A shape that takes part in the physics world while its object is active: part of the nearest
/// rigid body above it, or fixed in the world if there is none. A trigger reports what overlaps
/// it and blocks nothing.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    /// Offset of the shape from the object's origin, in the object's own axes.
    Vec3 center{};

    /// The rigid body this collider moves with, or null for a fixed one.
    Rigidbody* attachedRigidbody() const { return body_; }
    /// The shape in the object's own axes, sized by `scale` (the object's world scale).
    virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const = 0;
    /// Whether the shape can only stand fixed in the world (a mesh, a set of boxes): under a
    /// rigid body it stays where it is rather than moving with it.
    virtual bool fixedOnly() const { return false; }
    /// Whether a wheel may roll on it. Walls and posts are met by the car's body alone: a wheel
    /// that came to stand on a barrier's top as the body pressed into it would lift the car over.
    virtual bool carriesWheels() const { return true; }

protected:
    void onEnabled() override;
    void onDisabled() override;
    void onFieldChanged(const std::string& field) override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;
    std::uint64_t serial_ = 0;  // the order in which contacts are reported
};

}  // namespace freerun
