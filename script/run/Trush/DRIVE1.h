#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

class Rigidbody;

/// The first keyboard controller: Space drives, the arrow keys turn the car by the horizontal
/// axis, and the velocity swings back to the facing without touching its vertical part.
class DRIVE1 final : public Behaviour<DRIVE1> {
public:
    static const FieldTable& fields();

    /// Growth of f_force per second of driving.
    float f_accel = 500;
    float Hundle = 130;
    /// Drive strength; kept between steps and never reset.
    float f_force = 300;
    /// Bound on the size of f_force.
    float MaxSpeed = 1000;
    /// Rate per second at which the velocity swings to the facing.
    float DriftReturn = 0.8f;
    float WhMaxAngle = 0;
    /// Degrees per second of turn at a full axis.
    float MaxHundle = 115;
    /// Driving pushes only below this speed, in m/s.
    float MaxPower = 80;
    float IdlePitch = 0;
    float mmPitch = 1;
    /// Scale of the engine pitch's rise with speed.
    float modifier = 0;

protected:
    void onStart() override;
    void onStep() override;

private:
    Ref<Rigidbody> rb;
};

}  // namespace freerun
