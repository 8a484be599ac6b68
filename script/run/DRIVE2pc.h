#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace freerun {

class Rigidbody;
class WheelCollider;

/// Drives the player's car from the keyboard alone: Space pushes, the arrow keys turn by the
/// horizontal axis, and the car creeps one unit along its facing every physics step.
class DRIVE2pc final : public Behaviour<DRIVE2pc> {
public:
    static const FieldTable& fields();

    /// The car's body, found on this object before the first frame.
    Ref<Rigidbody> rb;
    /// Growth of f_force per second of drive push.
    float f_accel = 500;
    /// Unused tuning kept for the authored scenes.
    float Hundle = 130;
    /// Drive strength; kept between steps and bounded by MaxPower at each drive push.
    float f_force = 300;
    /// Bound on the size of f_force.
    float MaxPower = 1000;
    /// Share per second by which the velocity swings towards the facing.
    float DriftReturn = 0.8f;
    /// Turn rate in degrees per second at a full axis.
    float MaxHundle = 115;
    /// Drive pushes run only below this speed, m/s.
    float MaxSpeed = 10000;
    /// Right wheel: its ground contact gates the drive push.
    Ref<WheelCollider> rw;
    /// Length of the ground ray that gates turning.
    float RayGround = 0;
    /// Whether this step's ground ray hit anything.
    bool isGrounded = false;
    /// Unused tuning kept for the authored scenes.
    float IdlePitch = 0;
    float mmPitch = 1;
    /// Scale of the engine pitch.
    float modifier = 0;

protected:
    void onStart() override;
    void onStep() override;
};

}  // namespace freerun
