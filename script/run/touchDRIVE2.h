#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace freerun {

class AudioSource;
class Rigidbody;
class Toggle;
class WheelCollider;

/// Drives the player's car from the four on-screen buttons and the Z and A keys: pushes on the
/// rigid body, a direct turn by an eased steering value, a pull of the velocity towards the
/// facing, and the pitch of the four engine players.
class touchDRIVE2 final : public Behaviour<touchDRIVE2> {
public:
    static const FieldTable& fields();

    /// The car's body, found on this object before the first frame.
    Ref<Rigidbody> rb;
    /// Growth of f_force per second of drive push.
    float f_accel = 500;
    /// Drive strength; kept between steps and bounded by MaxPower at each drive push.
    float f_force = 300;
    /// Brake push along the facing; its sign sets the direction.
    float back_force = 50;
    /// Drive pushes run only below this speed, m/s.
    float MaxSpeed = 1000;
    /// Brake pushes run only above this speed, m/s.
    float MaxBackSpeed = 10;
    /// Share per second by which the velocity swings towards the facing.
    float DriftReturn = 0.8f;
    /// Bound on the size of f_force.
    float MaxPower = 115;
    /// Easing arguments of the steering rate.
    float time = 1;
    float totalTime = 60;
    float min = 0;
    float max = 10;
    /// Bound on the size of axisValue; the sensitivity toggles reset it while steering right.
    float MaxHundle = 1;
    /// Degrees of turn per unit of eased steering; 13, 12 or 9 from the toggles.
    float StrSnsitive = 0;
    /// Unused tuning kept for the authored scenes.
    float MaxHighStr = 0;
    /// Steering sensitivity choices; the later of High, Mid, Low wins when several are on.
    Ref<Toggle> StrHigh;
    Ref<Toggle> StrMid;
    Ref<Toggle> StrLow;
    /// Cruise pushes run only below this speed, m/s.
    float MaxCruiseSpeed = 40;
    /// Strength of the cruise push.
    float CruiseSpeed = 40;
    /// Cruise control on or off.
    Ref<Toggle> CruiseButton;
    /// Steering value within ±MaxHundle; positive steers right.
    float axisValue = 0;
    /// Right wheel: its ground contact gates every push. Both wheels take the motor torque.
    Ref<WheelCollider> rw;
    Ref<WheelCollider> lw;
    /// Motor torque each drive push gives both wheels.
    float StartAssist = 5;
    /// Unused tuning kept for the authored scenes.
    float HandleAssist = 5;
    /// Length of the ground ray that gates steering.
    float RayGround = 0;
    /// Whether this step's ground ray hit anything.
    bool isGrounded = false;
    /// Vertical force while the right wheel is off the ground.
    float HoldDown = 0;
    /// Unused tuning kept for the authored scenes.
    float IdlePitch = 0;
    float mmPitch = 1;
    /// Scale of every engine pitch.
    float modifier = 0;
    /// Engine players of the FC, T964, NA1 and GC8 cars; engine964_2 is left alone.
    Ref<AudioSource> FCengine;
    Ref<AudioSource> engine964;
    Ref<AudioSource> engine964_2;
    Ref<AudioSource> NA1engine;
    Ref<AudioSource> GC8engine;
    /// Button flags, held until the matching release.
    bool Accel = false;
    bool Left = false;
    bool Right = false;
    bool Brake = false;

    /// Press and release of the accelerate button.
    void AccelButtonDown();
    void AccelButtonUp();
    /// Press and release of the brake button.
    void BrakelButtonDown();
    void BrakeButtonUp();
    /// Press and release of the left button.
    void LeftButtonDown();
    void LeftButtonUp();
    /// Press and release of the right button.
    void RightButtonDown();
    void RightButtonUp();

protected:
    void onStart() override;
    void onStep() override;

private:
    void drivePush(float dt);
    void brakePush(float dt);
    void updateSteering(float speed, float dt);
    void readSensitivity();
    void setEnginePitches();
};

}  // namespace freerun
