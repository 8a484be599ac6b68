/*
 * Runs a keyboard-driven car in the physics step: it gathers ground contact and speed, applies
 * push and steering, then bends the velocity towards the new heading and sets the engine sound
 * from the result. The shared formulas come from CarPhysics, while the built-up push stays in this
 * object between steps.
 */
#include "script/run/DRIVE2pc.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "script/run/CarPhysics.h"

namespace freerun {

const FieldTable& DRIVE2pc::fields() {
    static const FieldTable table = FieldTable::of<DRIVE2pc>("DRIVE2pc", [](auto& t) {
        t.state("rb", &DRIVE2pc::rb)
            .field("f_accel", &DRIVE2pc::f_accel).range(0, 100'000)
            .field("Hundle", &DRIVE2pc::Hundle)
            .field("f_force", &DRIVE2pc::f_force)
            .field("MaxPower", &DRIVE2pc::MaxPower).range(0, 10'000)
            .field("DriftReturn", &DRIVE2pc::DriftReturn).range(0, 100)
            .field("MaxHundle", &DRIVE2pc::MaxHundle).range(0, 10)
            .field("MaxSpeed", &DRIVE2pc::MaxSpeed).range(0, 1000)
            .field("rw", &DRIVE2pc::rw).required()
            .field("RayGround", &DRIVE2pc::RayGround).range(0, 100)
            .state("isGrounded", &DRIVE2pc::isGrounded)
            .field("IdlePitch", &DRIVE2pc::IdlePitch)
            .field("mmPitch", &DRIVE2pc::mmPitch)
            .field("modifier", &DRIVE2pc::modifier)
            .template needs<Rigidbody>()
            .template needs<AudioSource>();
    });
    return table;
}

void DRIVE2pc::onStart() {
    rb = getComponent<Rigidbody>();
    // Time scale belongs to the engine, so a value set before this car starts would otherwise
    // carry into the run.
    engine().time().setTimeScale(1);
}

void DRIVE2pc::onStep() {
    const float dt = engine().time().deltaTime();
    const Keyboard& keys = engine().keyboard();

    transform().setPosition(transform().position() + transform().forward());
    // The wheel's contact gates the push; the ray's result gates the steering.
    const bool wheelContact = rw->isGrounded();
    isGrounded = CarPhysics::groundRay(*this, RayGround);
    const float speed = rb->velocity().magnitude();

    // Releasing the key does not lower f_force, so the next press resumes from the push already
    // reached.
    if (keys.held("Space") && speed < MaxSpeed && wheelContact)
        CarPhysics::drivePush(*rb, transform().forward(), f_force, f_accel, MaxPower, dt);
    // Each arrow turns on its own, so holding both turns twice as far; the axis sets the side.
    const bool canTurn = isGrounded && speed > 1;
    if (keys.held("LeftArrow") && canTurn)
        transform().rotate({0, 1, 0}, (keys.axis("Horizontal") * MaxHundle) * dt);
    if (keys.held("RightArrow") && canTurn)
        transform().rotate({0, 1, 0}, (keys.axis("Horizontal") * MaxHundle) * dt);
    // Clears any spin from physics, leaving rotation to the steering above.
    rb->setAngularVelocity({0, 0, 0});
    // Comes after steering, so the velocity follows this step's heading.
    CarPhysics::driftReturn(*rb, transform().forward(), DriftReturn, dt);
    // Speed is read again because the drift return may have changed it. At a standstill the pitch
    // is 0.6.
    getComponent<AudioSource>()->pitch = CarPhysics::enginePitch(rb->velocity().magnitude(), 35, modifier, 0.6f);
}

}  // namespace freerun
