/*
 * Drives a car from three button flags. Each step pushes it while Accel is set, turns it for Left
 * or Right, clears the body's spin and then applies the drift return. That last call reads the
 * forward direction after the turn, so it works with the new heading in the same step.
 */
#include "script/run/Trush/DRIVE3touch.h"

#include "platform/physics/Rigidbody.h"
#include "script/run/CarPhysics.h"
#include "script/run/Trush/Easing.h"

namespace freerun {

const FieldTable& DRIVE3touch::fields() {
    static const FieldTable table = FieldTable::of<DRIVE3touch>("DRIVE3touch", [](auto& t) {
        t.state("rb", &DRIVE3touch::rb)
            .field("f_accel", &DRIVE3touch::f_accel)
            .field("Hundle", &DRIVE3touch::Hundle)
            .field("f_force", &DRIVE3touch::f_force)
            .field("MaxSpeed", &DRIVE3touch::MaxSpeed)
            .field("DriftReturn", &DRIVE3touch::DriftReturn)
            .field("MaxHundle", &DRIVE3touch::MaxHundle)
            .field("MaxPower", &DRIVE3touch::MaxPower)
            .field("time", &DRIVE3touch::time)
            .field("totalTime", &DRIVE3touch::totalTime)
            .field("min", &DRIVE3touch::min)
            .field("max", &DRIVE3touch::max)
            .field("StrSensitive", &DRIVE3touch::StrSensitive)
            .field("IdlePitch", &DRIVE3touch::IdlePitch)
            .field("mmPitch", &DRIVE3touch::mmPitch)
            .field("modifier", &DRIVE3touch::modifier)
            .state("Accel", &DRIVE3touch::Accel)
            .state("Left", &DRIVE3touch::Left)
            .state("Right", &DRIVE3touch::Right)
            .op("AccelButtonDown", &DRIVE3touch::AccelButtonDown)
            .op("AccelButtonUp", &DRIVE3touch::AccelButtonUp)
            .op("LeftButtonDown", &DRIVE3touch::LeftButtonDown)
            .op("LeftButtonUp", &DRIVE3touch::LeftButtonUp)
            .op("RightButtonDown", &DRIVE3touch::RightButtonDown)
            .op("RightButtonUp", &DRIVE3touch::RightButtonUp)
            .template needs<Rigidbody>();
    });
    return table;
}

void DRIVE3touch::onStart() { rb = getComponent<Rigidbody>(); }

void DRIVE3touch::onStep() {
    float dt = engine().time().deltaTime();

    // At MaxPower or above there is no push. The speed compared is the full magnitude, so falling
    // counts towards it as well.
    if (Accel && rb->velocity().magnitude() < MaxPower)
        CarPhysics::drivePush(*rb, transform().forward(), f_force, f_accel, MaxSpeed, dt);

    // Both buttons held turn one way and back again within the step.
    float E = Easing::SineInOut(time, totalTime, min, max);
    // Scaling by dt makes this a rate per second: with StrSensitive 0.1 and an E of 2, the car
    // turns 0.2 degrees a second. The step never advances time, so holding a button longer doesn't
    // change the rate.
    if (Left) transform().rotate({0, 1, 0}, dt * (StrSensitive * -E));
    if (Right) transform().rotate({0, 1, 0}, dt * (StrSensitive * E));
    // Spin the body picked up, from a collision say, isn't carried into the next step.
    rb->setAngularVelocity({0, 0, 0});
    CarPhysics::driftReturn(*rb, transform().forward(), DriftReturn, dt);
}

}  // namespace freerun
