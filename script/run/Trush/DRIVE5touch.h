#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

class Rigidbody;

/// A touch controller with a steering value: the left and right buttons wind it up, it unwinds
/// on its own, and the car turns by it once per physics step.
class DRIVE5touch final : public Behaviour<DRIVE5touch> {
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
    /// Bound on the size of the steering value.
    float MaxHundle = 115;
    /// Degrees of turn per physics step at a steering value of 1.
    float StrSnsitive = 10;
    /// Driving pushes only below this speed, in m/s.
    float MaxPower = 80;
    float IdlePitch = 0;
    float mmPitch = 1;
    float modifier = 0;

    /// Press and release of the on-screen buttons; each flag holds until its release.
    void AccelButtonDown() { Accel = true; }
    void AccelButtonUp() { Accel = false; }
    void LeftButtonDown() { Left = true; }
    void LeftButtonUp() { Left = false; }
    void RightButtonDown() { Right = true; }
    void RightButtonUp() { Right = false; }

protected:
    void onStart() override;
    void onStep() override;

private:
    Ref<Rigidbody> rb;
    /// Positive steers right.
    float axisValue = 0;
    bool Accel = false;
    bool Left = false;
    bool Right = false;
};

}  // namespace freerun
