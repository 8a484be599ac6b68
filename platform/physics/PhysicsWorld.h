#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Vec3.h"
#include "platform/physics/RaycastHit.h"

namespace freerun {

class Collider;
class Engine;
class Rigidbody;
class WheelCollider;
struct WorldState;

/// The simulation of the open scenes, on Bullet: gravity (0, −9.81, 0), the project's fixed step.
/// Bodies, colliders and wheels take part while they are enabled and their objects active.
class PhysicsWorld final : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    /// The engine's physics world, made the first time it is asked for.
    static PhysicsWorld& of(Engine& engine);

    /// Whether a ray meets trigger volumes or passes through them, as a view does.
    enum class Triggers { Hit, PassThrough };
    /// The first collider along the ray, or none. Skips the "Ignore Raycast" layer and any
    /// collider the ray starts inside.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      Triggers triggers = Triggers::Hit);

    void integrate(float step) override;
    void deliverContacts() override;

    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(WheelCollider& wheel);
    void remove(WheelCollider& wheel);
    /// The collider's shape changed (its size, its mesh); it is rebuilt before the next use.
    void reshape(Collider& collider);
    /// The body's mass or damping changed.
    void retune(Rigidbody& body);

    /// The body's transform was set on purpose (a teleport): the body follows at once.
    void place(Rigidbody& body);

    /// How many times a body went non-finite (a NaN or infinite pose or velocity, from the step
    /// or from what was written into it) and was put back at rest at its last good pose, with a
    /// warning the first time for each body. Nothing in the shipped scenes may ever need it.
    int nonFiniteResets() const;

private:
    /// Brings what joined or changed since the last step into Bullet.
    void settle();
    /// Turns and moves written to transforms go into their bodies and fixed colliders.
    void pushTransforms();
    void driveWheels(float step);
    /// Puts a body that went non-finite back at its last good pose, at rest, and counts it.
    void putBack(Rigidbody& body);

    Engine& engine_;
    std::unique_ptr<WorldState> state_;
};

}  // namespace freerun
