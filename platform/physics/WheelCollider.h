#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Vec3.h"

namespace freerun {

class PhysicsWorld;
class Rigidbody;

/// A wheel on a spring under the nearest rigid body above it. The suspension hangs from the
/// object's position down along the body's up axis; the tyre grips forward and sideways up to
/// its friction times the load it carries, and drives with the motor torque.
class WheelCollider final : public Behaviour<WheelCollider> {
public:
    static const FieldTable& fields();
    ~WheelCollider() override;

    float radius = 0.35f;
    /// Travel of the spring, metres.
    float suspensionDistance = 0.3f;
    /// Spring force per metre of compression, and damper force per metre per second.
    float spring = 35000;
    float damper = 4500;
    /// Grip along and across the tyre, as a share of the load.
    float forwardFriction = 1;
    float sidewaysFriction = 1.5f;

    /// Newton metres driving the wheel forward (negative: backward).
    float motorTorque = 0;
    /// Newton metres holding the wheel against rolling.
    float brakeTorque = 0;
    /// Degrees about the body's up axis, positive to the right.
    float steerAngle = 0;

    /// Whether the tyre touched the ground at the last integration.
    bool isGrounded() const { return grounded_; }
    /// How far the spring is pressed in, 0..suspensionDistance, at the last integration.
    float compression() const { return compression_; }
    /// Whether the tyre's grip ran out in the last step (sideways, or under power or brakes),
    /// and how fast its contact slid across the ground then, m/s.
    bool isSliding() const { return sliding_; }
    float slideSpeed() const { return slideSpeed_; }
    Rigidbody* attachedRigidbody() const { return body_; }

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;
    Vec3 mount_{};  // where the spring hangs, in the body's frame
    bool grounded_ = false;
    float compression_ = 0;
    bool sliding_ = false;
    float slideSpeed_ = 0;
};

}  // namespace freerun
