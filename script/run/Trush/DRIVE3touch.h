#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

class Rigidbody;

/// A touch controller without a steering value: while a turn button is held the car turns at a
/// fixed, sine-eased rate.
class DRIVE3touch final : public Behaviour<DRIVE3touch> {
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
    float MaxHundle = 115;
    /// Driving pushes only below this speed, in m/s.
    float MaxPower = 80;
    /// The ease's inputs; the turn rate is StrSensitive × SineInOut(time, totalTime, min, max).
    float time = 1;
    float totalTime = 60;
    float min = 0;
    float max = 10;
    float StrSensitive = 0.1f;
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
    bool Accel = false;
    bool Left = false;
    bool Right = false;
};

}  // namespace freerun
