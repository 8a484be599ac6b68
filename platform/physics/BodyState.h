#pragma once

#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

namespace freerun {

class Collider;
class Rigidbody;
class WheelCollider;

/// Who a Bullet collision object stands for; its user pointer points here.
struct CollisionOwner {
    Rigidbody* body = nullptr;      // a body's compound: the collider is found by child index
    Collider* collider = nullptr;   // a collider on its own (fixed, or a trigger)
    std::vector<Collider*>* parts = nullptr;  // the body's colliders, in child order

    /// The collider behind child `index` of the object's shape.
    Collider* colliderAt(int index) const {
        if (collider) return collider;
        if (parts && index >= 0 && index < static_cast<int>(parts->size())) return (*parts)[index];
        return nullptr;
    }
};

/// A rigid body's Bullet side: its compound shape of colliders, the body itself, and the pose
/// last exchanged with the transform.
struct BodyState {
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCompoundShape> compound = std::make_unique<btCompoundShape>();
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> colliders;  // solid ones, in the compound's child order
    std::vector<Collider*> triggers;   // riding along as objects of their own
    std::vector<WheelCollider*> wheels;
    CollisionOwner owner;
    Vec3 pushedPosition{};
    Quat pushedRotation{};
    // The pose the last integration started from, for drawing between it and the result.
    Vec3 stepStartPosition{};
    Quat stepStartRotation{};
    bool stepped = false;
    Vec3 pendingAcceleration{};
    // The last pose the body held with every number finite: where it goes back to if it breaks.
    Vec3 lastGoodPosition{};
    Quat lastGoodRotation{};
    bool warnedNonFinite = false;
    bool inWorld = false;
    bool shapeDirty = true;

    BodyState() {
        body = std::make_unique<btRigidBody>(1, nullptr, compound.get());
        body->setUserPointer(&owner);
        owner.parts = &colliders;
    }
};

}  // namespace freerun
