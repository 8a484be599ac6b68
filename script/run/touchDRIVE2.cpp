/*
 * Turns button flags and keys into the motion of the car, one physics step at a time. The button
 * methods only set or clear flags; onStep reads them with the keyboard, the wheel contact and the
 * toggles. Each step applies the pushes, updates axisValue, turns the transform by it, clears the
 * body's spin, pulls the velocity towards the facing and sets the engine pitches. The order
 * matters: the drift return uses the facing after the turn, and the pitches use the velocity after
 * the drift return. f_force, axisValue and MaxHundle carry over between steps.
 */
#include "script/run/touchDRIVE2.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/Toggle.h"
#include "script/run/CarPhysics.h"
#include "script/run/Ease.h"
#include "script/run/SteeringValue.h"

namespace freerun {

const FieldTable& touchDRIVE2::fields() {
    // The desktop tests read Accel, Left, Right, Brake and StrSnsitive from a dump by these names,
    // so a rename here has to be made there too.
    static const FieldTable table = FieldTable::of<touchDRIVE2>("touchDRIVE2", [](auto& t) {
        t.state("rb", &touchDRIVE2::rb)
            .field("f_accel", &touchDRIVE2::f_accel).range(0, 100'000)
            .field("f_force", &touchDRIVE2::f_force)
            .field("back_force", &touchDRIVE2::back_force)
            .field("MaxSpeed", &touchDRIVE2::MaxSpeed).range(0, 1000)
            .field("MaxBackSpeed", &touchDRIVE2::MaxBackSpeed).range(0, 1000)
            .field("DriftReturn", &touchDRIVE2::DriftReturn).range(0, 100)
            .field("MaxPower", &touchDRIVE2::MaxPower).range(0, 10'000)
            .field("time", &touchDRIVE2::time)
            .field("totalTime", &touchDRIVE2::totalTime).range(0.001, 10'000)
            .field("min", &touchDRIVE2::min)
            .field("max", &touchDRIVE2::max)
            .field("MaxHundle", &touchDRIVE2::MaxHundle).range(0, 10)
            .state("StrSnsitive", &touchDRIVE2::StrSnsitive)
            .state("MaxHighStr", &touchDRIVE2::MaxHighStr)
            .field("StrHigh", &touchDRIVE2::StrHigh).required()
            .field("StrMid", &touchDRIVE2::StrMid).required()
            .field("StrLow", &touchDRIVE2::StrLow).required()
            .field("MaxCruiseSpeed", &touchDRIVE2::MaxCruiseSpeed).range(0, 1000)
            .field("CruiseSpeed", &touchDRIVE2::CruiseSpeed).range(0, 10'000)
            .field("CruiseButton", &touchDRIVE2::CruiseButton).required()
            .state("axisValue", &touchDRIVE2::axisValue)
            .field("rw", &touchDRIVE2::rw).required()
            .field("lw", &touchDRIVE2::lw).required()
            .field("StartAssist", &touchDRIVE2::StartAssist).range(0, 100'000)
            .field("HandleAssist", &touchDRIVE2::HandleAssist)
            .field("RayGround", &touchDRIVE2::RayGround).range(0, 100)
            .state("isGrounded", &touchDRIVE2::isGrounded)
            .field("HoldDown", &touchDRIVE2::HoldDown)
            .field("IdlePitch", &touchDRIVE2::IdlePitch)
            .field("mmPitch", &touchDRIVE2::mmPitch)
            .field("modifier", &touchDRIVE2::modifier)
            .field("FCengine", &touchDRIVE2::FCengine).required()
            .field("engine964", &touchDRIVE2::engine964).required()
            .field("engine964_2", &touchDRIVE2::engine964_2)
            .field("NA1engine", &touchDRIVE2::NA1engine).required()
            .field("GC8engine", &touchDRIVE2::GC8engine).required()
            .state("Accel", &touchDRIVE2::Accel)
            .state("Left", &touchDRIVE2::Left)
            .state("Right", &touchDRIVE2::Right)
            .state("Brake", &touchDRIVE2::Brake)
            .template needs<Rigidbody>()
            .op("AccelButtonDown", &touchDRIVE2::AccelButtonDown)
            .op("AccelButtonUp", &touchDRIVE2::AccelButtonUp)
            .op("BrakelButtonDown", &touchDRIVE2::BrakelButtonDown)
            .op("BrakeButtonUp", &touchDRIVE2::BrakeButtonUp)
            .op("LeftButtonDown", &touchDRIVE2::LeftButtonDown)
            .op("LeftButtonUp", &touchDRIVE2::LeftButtonUp)
            .op("RightButtonDown", &touchDRIVE2::RightButtonDown)
            .op("RightButtonUp", &touchDRIVE2::RightButtonUp);
    });
    return table;
}

void touchDRIVE2::AccelButtonDown() { Accel = true; }
void touchDRIVE2::AccelButtonUp() { Accel = false; }
void touchDRIVE2::BrakelButtonDown() { Brake = true; }
void touchDRIVE2::BrakeButtonUp() { Brake = false; }
void touchDRIVE2::LeftButtonDown() { Left = true; }
void touchDRIVE2::LeftButtonUp() { Left = false; }
void touchDRIVE2::RightButtonDown() { Right = true; }
void touchDRIVE2::RightButtonUp() { Right = false; }

void touchDRIVE2::onStart() {
    rb = getComponent<Rigidbody>();
    readSensitivity();
}

void touchDRIVE2::onStep() {
    const float dt = engine().time().deltaTime();
    const Keyboard& keys = engine().keyboard();

    // Two ground tests with different jobs: the right wheel's contact gates the drive, brake and
    // cruise pushes, the ray gates steering. The car can therefore be pushed without steering, or
    // steer without being pushed.
    const bool wheelContact = rw->isGrounded();
    isGrounded = CarPhysics::groundRay(*this, RayGround);
    // Pushes act only at the integration, so one reading serves every test of this step.
    const float speed = rb->velocity().magnitude();

    if (keys.held("Z") && speed < MaxSpeed && wheelContact) drivePush(dt);
    if (keys.held("A") && speed > MaxBackSpeed && wheelContact) brakePush(dt);
    if (CruiseButton->isOn && speed < MaxCruiseSpeed && wheelContact)
        rb->addForce(transform().forward() * CruiseSpeed * dt, ForceMode::Acceleration);
    // HoldDown is not scaled by dt, and its sign decides whether it presses down or lifts; at 0 it
    // adds nothing.
    if (!wheelContact) rb->addForce({0, HoldDown, 0}, ForceMode::Force);
    if (Accel && speed < MaxSpeed && wheelContact) drivePush(dt);
    if (Brake && speed > MaxBackSpeed && wheelContact) brakePush(dt);

    updateSteering(speed, dt);
    // Read before the turn, so a toggle changed since the last step already counts in this one.
    readSensitivity();
    // Nothing in this class advances time, so the eased factor stays the same from step to step
    // while its four arguments do; axisValue supplies the variation and the side.
    transform().rotate({0, 1, 0}, StrSnsitive * (dt * Ease::QuintOut(time, totalTime, min, max) * axisValue));
    // The turn above is a direct rotation; spin left on the body would add to it.
    rb->setAngularVelocity({0, 0, 0});
    CarPhysics::driftReturn(*rb, transform().forward(), DriftReturn, dt);
    setEnginePitches();
}

void touchDRIVE2::drivePush(float dt) {
    // Torque is assigned, not added, so a second push in the same step leaves it at StartAssist.
    rw->motorTorque = StartAssist;
    lw->motorTorque = StartAssist;
    // MaxPower bounds the force here and MaxSpeed gates it by speed, the reverse of
    // EarlierDriveTuning, so values can't be carried across by name.
    CarPhysics::drivePush(*rb, transform().forward(), f_force, f_accel, MaxPower, dt);
}

void touchDRIVE2::brakePush(float dt) {
    rb->addForce(transform().forward() * back_force * dt, ForceMode::Force);
}

void touchDRIVE2::updateSteering(float speed, float dt) {
    const bool canSteer = isGrounded && speed > 1;
    // Right is tested first, so it wins when both buttons are held. Off the ground, or at 1 m/s or
    // less, the value goes to the centring branch even if a button is still down.
    if (Right && canSteer) {
        if (StrHigh->isOn) MaxHundle = 0.5f;
        if (StrMid->isOn) MaxHundle = 0.55f;
        if (StrLow->isOn) MaxHundle = 0.5f;
        SteeringValue::right(axisValue, MaxHundle, dt);
    } else if (Left && canSteer) {
        SteeringValue::left(axisValue, MaxHundle, dt);
    } else {
        SteeringValue::centre(axisValue, dt);
    }
}

// With no toggle on, the last value stays; before any has been on that is 0, and the car doesn't
// turn.
void touchDRIVE2::readSensitivity() {
    if (StrHigh->isOn) StrSnsitive = 13;
    if (StrMid->isOn) StrSnsitive = 12;
    if (StrLow->isOn) StrSnsitive = 9;
}

void touchDRIVE2::setEnginePitches() {
    const float s = rb->velocity().magnitude();
    FCengine->pitch = CarPhysics::enginePitch(s, 35, modifier, 0.6f);
    engine964->pitch = CarPhysics::enginePitch(s, 60, modifier, 0.4f);
    GC8engine->pitch = CarPhysics::enginePitch(s, 20, modifier, 0.3f);
    NA1engine->pitch = CarPhysics::enginePitch(s, 65, modifier, 1.0f);
}

}  // namespace freerun
