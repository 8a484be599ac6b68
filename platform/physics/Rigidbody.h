#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

namespace freerun {

class PhysicsWorld;
struct BodyState;

/// How a vector added to a rigid body acts at the next integration.
enum class ForceMode {
    Force,         ///< divided by the mass
    Acceleration,  ///< the mass ignored
};

/// A place and a turn in the world.
struct BodyPose {
    Vec3 position;
    Quat rotation;
};

/// A moving body simulated by the physics world. Its shape is the colliders on its object and on
/// descendants without a body of their own. Vectors added during a physics step accumulate and act
/// at the integration after it, so every read during a step sees the velocity as the step began.
/// A turn or teleport written to the transform is taken into the body before the integration;
/// after it, the body's pose is written back to the transform.
class Rigidbody final : public Behaviour<Rigidbody> {
public:
    static const FieldTable& fields();
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1;
    /// Linear and angular damping per second.
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Moved only by its transform; pushes the bodies it meets but nothing pushes it.
    bool isKinematic = false;

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    /// Radians per second about the world axes.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);
    /// Moves body and transform together; velocities are kept.
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    /// Both at once, telling the physics world once.
    void setPose(Vec3 position, Quat rotation);
    void addForce(Vec3 v, ForceMode mode = ForceMode::Force);
    /// Where the body is drawn: `share` (0..1) of the way from its pose before the last physics
    /// step to its pose after it, so frames between steps see it move smoothly. A kinematic
    /// body, one not stepped yet, or one moved since its last step is drawn at its transform.
    BodyPose drawnPose(float share) const;

protected:
    void onEnabled() override;
    void onDisabled() override;
    void onFieldChanged(const std::string& field) override;

private:
    friend class PhysicsWorld;
    std::unique_ptr<BodyState> state_;
    PhysicsWorld* world_ = nullptr;  // while it takes part in the simulation
};

}  // namespace freerun
