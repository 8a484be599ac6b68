/*
 * Runs a car from the keyboard, one step at a time: push, steering, turn, drift return and engine
 * sound. axisValue is carried from step to step, so a turn builds up and dies away instead of
 * switching on and off. The turn comes before the drift return, which therefore works with the new
 * heading.
 */
#include "script/run/Trush/DRIVE4.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "script/run/CarPhysics.h"
#include "script/run/SteeringValue.h"

namespace freerun {

const FieldTable& DRIVE4::fields() {
    static const FieldTable table = FieldTable::of<DRIVE4>("DRIVE4", [](auto& t) {
        t.state("rb", &DRIVE4::rb)
            .field("f_accel", &DRIVE4::f_accel)
            .field("Hundle", &DRIVE4::Hundle)
            .field("f_force", &DRIVE4::f_force)
            .field("MaxSpeed", &DRIVE4::MaxSpeed)
            .field("DriftReturn", &DRIVE4::DriftReturn)
            .field("WhMaxAngle", &DRIVE4::WhMaxAngle)
            .field("MaxHundle", &DRIVE4::MaxHundle)
            .field("MaxPower", &DRIVE4::MaxPower)
            .state("axisValue", &DRIVE4::axisValue)
            .field("IdlePitch", &DRIVE4::IdlePitch)
            .field("mmPitch", &DRIVE4::mmPitch)
            .field("modifier", &DRIVE4::modifier)
            .template needs<Rigidbody>()
            .template needs<AudioSource>();
    });
    return table;
}

void DRIVE4::onStart() { rb = getComponent<Rigidbody>(); }

void DRIVE4::onStep() {
    Keyboard& keys = engine().keyboard();
    float dt = engine().time().deltaTime();

    if (keys.held("Space") && rb->velocity().magnitude() < MaxPower)
        CarPhysics::drivePush(*rb, transform().forward(), f_force, f_accel, MaxSpeed, dt);

    // Right is tested first, so it wins when both arrows are held. With dt 0.02, holding it from 0
    // gives 0.02, 0.04 and so on up to MaxHundle.
    if (keys.held("RightArrow")) SteeringValue::right(axisValue, MaxHundle, dt);
    else if (keys.held("LeftArrow")) SteeringValue::left(axisValue, MaxHundle, dt);
    else SteeringValue::centre(axisValue, dt);

    // A turn per step, not per second: the turn rate follows the physics step rate.
    transform().rotate({0, 1, 0}, WhMaxAngle * axisValue);
    rb->setAngularVelocity({0, 0, 0});
    CarPhysics::driftReturn(*rb, transform().forward(), DriftReturn, dt);

    // Set last, so the pitch follows the speed left after the push and the drift return.
    getComponent<AudioSource>()->pitch =
        CarPhysics::enginePitch(rb->velocity().magnitude(), 35, modifier, 0.6f);
}

}  // namespace freerun
