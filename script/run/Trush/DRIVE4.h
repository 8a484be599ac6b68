#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

class Rigidbody;

/// A keyboard controller with a steering value: the arrow keys wind it up and it unwinds on its
/// own; the car turns by it once per physics step.
class DRIVE4 final : public Behaviour<DRIVE4> {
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
    /// Degrees of turn per physics step at a steering value of 1.
    float WhMaxAngle = 0;
    /// Bound on the size of the steering value.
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
    /// Positive steers right.
    float axisValue = 0;
};

}  // namespace freerun
