#include "script/run/Trush/DRIVE4.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "script/run/CarPhysics.h"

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

    // This generation names its limits the other way round: MaxPower caps the speed, MaxSpeed
    // the drive strength.
    if (keys.held("Space") && rb->velocity().magnitude() < MaxPower) {
        f_force = f_force + f_accel * dt;
        if (f_force < -MaxSpeed) f_force = -MaxSpeed;
        else if (f_force > MaxSpeed) f_force = MaxSpeed;
        rb->addForce(transform().forward() * f_force * dt, ForceMode::Acceleration);
    }

    // Steering back across the centre runs at twice the rate until it is past 0.
    if (keys.held("RightArrow")) {
        axisValue += dt;
        if (axisValue <= 0) axisValue += dt;
        if (axisValue >= MaxHundle) axisValue = MaxHundle;
    } else if (keys.held("LeftArrow")) {
        axisValue -= dt;
        if (axisValue > 0) axisValue -= dt;
        if (axisValue <= -MaxHundle) axisValue = -MaxHundle;
    } else if (axisValue > 0) {
        axisValue -= dt;
        if (axisValue <= 0) axisValue = 0;
    } else if (axisValue < 0) {
        axisValue += dt;
        if (axisValue >= 0) axisValue = 0;
    }

    // A turn per step, not per second: the turn rate follows the physics step rate.
    transform().rotate({0, 1, 0}, WhMaxAngle * axisValue);
    rb->setAngularVelocity({0, 0, 0});
    CarPhysics::driftReturn(*rb, transform().forward(), DriftReturn, dt);

    getComponent<AudioSource>()->pitch =
        CarPhysics::enginePitch(rb->velocity().magnitude(), 35, modifier, 0.6f);
}

}  // namespace freerun
