#include "script/run/Trush/DRIVE1.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "script/run/CarPhysics.h"

namespace freerun {

const FieldTable& DRIVE1::fields() {
    static const FieldTable table = FieldTable::of<DRIVE1>("DRIVE1", [](auto& t) {
        t.state("rb", &DRIVE1::rb)
            .field("f_accel", &DRIVE1::f_accel)
            .field("Hundle", &DRIVE1::Hundle)
            .field("f_force", &DRIVE1::f_force)
            .field("MaxSpeed", &DRIVE1::MaxSpeed)
            .field("DriftReturn", &DRIVE1::DriftReturn)
            .field("WhMaxAngle", &DRIVE1::WhMaxAngle)
            .field("MaxHundle", &DRIVE1::MaxHundle)
            .field("MaxPower", &DRIVE1::MaxPower)
            .field("IdlePitch", &DRIVE1::IdlePitch)
            .field("mmPitch", &DRIVE1::mmPitch)
            .field("modifier", &DRIVE1::modifier)
            .template needs<Rigidbody>()
            .template needs<AudioSource>();
    });
    return table;
}

void DRIVE1::onStart() { rb = getComponent<Rigidbody>(); }

void DRIVE1::onStep() {
    Keyboard& keys = engine().keyboard();
    float dt = engine().time().deltaTime();

    if (keys.held("Space") && rb->velocity().magnitude() < MaxPower)
        CarPhysics::drivePush(*rb, transform().forward(), f_force, f_accel, MaxSpeed, dt);

    // Each arrow only opens the turn; its direction comes from the axis, so both arrows held turn
    // twice as far the way the axis points.
    if (keys.held("LeftArrow"))
        transform().rotate({0, 1, 0}, (keys.axis("Horizontal") * MaxHundle) * dt);
    if (keys.held("RightArrow"))
        transform().rotate({0, 1, 0}, (keys.axis("Horizontal") * MaxHundle) * dt);
    rb->setAngularVelocity({0, 0, 0});

    // Only the ground-plane velocity swings to the facing, so a fall or a climb keeps its pace.
    Vec3 forward = transform().forward();
    Vec3 v = rb->velocity();
    float s = v.magnitude();
    float k = std::clamp(DriftReturn * dt, 0.0f, 1.0f);
    Vec3 target{forward.x * s, v.y, forward.z * s};
    rb->setVelocity(v + (target - v) * k);

    getComponent<AudioSource>()->pitch =
        CarPhysics::enginePitch(rb->velocity().magnitude(), 35, modifier, 0.6f);
}

}  // namespace freerun
