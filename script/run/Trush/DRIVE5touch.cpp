/*
 * Steers and drives a car from button flags, with a steering value that outlasts each step. The
 * flags choose whether axisValue winds right, left or back to 0; the car then turns by that value,
 * and the drift return is given the facing that results. Releasing a button therefore doesn't end
 * the turn at once: the car keeps turning, less each step, until the value is 0.
 */
#include "script/run/Trush/DRIVE5touch.h"

#include "platform/physics/Rigidbody.h"
#include "script/run/CarPhysics.h"
#include "script/run/SteeringValue.h"

namespace freerun {

const FieldTable& DRIVE5touch::fields() {
    static const FieldTable table = FieldTable::of<DRIVE5touch>("DRIVE5touch", [](auto& t) {
        t.state("rb", &DRIVE5touch::rb)
            .field("f_accel", &DRIVE5touch::f_accel)
            .field("Hundle", &DRIVE5touch::Hundle)
            .field("f_force", &DRIVE5touch::f_force)
            .field("MaxSpeed", &DRIVE5touch::MaxSpeed)
            .field("DriftReturn", &DRIVE5touch::DriftReturn)
            .field("MaxHundle", &DRIVE5touch::MaxHundle)
            .field("StrSnsitive", &DRIVE5touch::StrSnsitive)
            .field("MaxPower", &DRIVE5touch::MaxPower)
            .state("axisValue", &DRIVE5touch::axisValue)
            .field("IdlePitch", &DRIVE5touch::IdlePitch)
            .field("mmPitch", &DRIVE5touch::mmPitch)
            .field("modifier", &DRIVE5touch::modifier)
            .state("Accel", &DRIVE5touch::Accel)
            .state("Left", &DRIVE5touch::Left)
            .state("Right", &DRIVE5touch::Right)
            .op("AccelButtonDown", &DRIVE5touch::AccelButtonDown)
            .op("AccelButtonUp", &DRIVE5touch::AccelButtonUp)
            .op("LeftButtonDown", &DRIVE5touch::LeftButtonDown)
            .op("LeftButtonUp", &DRIVE5touch::LeftButtonUp)
            .op("RightButtonDown", &DRIVE5touch::RightButtonDown)
            .op("RightButtonUp", &DRIVE5touch::RightButtonUp)
            .template needs<Rigidbody>();
    });
    return table;
}

void DRIVE5touch::onStart() { rb = getComponent<Rigidbody>(); }

void DRIVE5touch::onStep() {
    float dt = engine().time().deltaTime();

    // The cap only withholds the push; a car already faster than MaxPower isn't slowed here.
    if (Accel && rb->velocity().magnitude() < MaxPower)
        CarPhysics::drivePush(*rb, transform().forward(), f_force, f_accel, MaxSpeed, dt);

    // Right wins when both buttons are held. Switching sides is quick: from -0.05 with dt 0.02 the
    // value goes to -0.01, then 0.01, then 0.03, as the double step ends past the centre.
    if (Right) SteeringValue::right(axisValue, MaxHundle, dt);
    else if (Left) SteeringValue::left(axisValue, MaxHundle, dt);
    else SteeringValue::centre(axisValue, dt);

    // A turn per step, not per second: the turn rate follows the physics step rate.
    transform().rotate({0, 1, 0}, StrSnsitive * axisValue);
    // Leaves the steering value as the one source of turn that this step carries forward.
    rb->setAngularVelocity({0, 0, 0});
    CarPhysics::driftReturn(*rb, transform().forward(), DriftReturn, dt);
}

}  // namespace freerun
