/*
 * Stateless driving helpers that act on the body, speed and step time handed in; the push that
 * builds up lives in the caller's variable.
 */
#include "script/run/CarPhysics.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace freerun {

// The quotient drops where a higher band has a larger divisor: 18 / 4 is 4.5, but just above 18 it
// is about 3.
float CarPhysics::pitchDivisor(float speed) {
    if (speed > 42) return 6.3f;
    if (speed > 18) return 6;
    if (speed > 7) return 4;
    if (speed > 0.1f) return 12;
    return 1;
}

float CarPhysics::enginePitch(float speed, float k, float modifier, float c) {
    return ((speed * k) / pitchDivisor(speed)) * modifier + c;
}

bool CarPhysics::groundRay(const Component& car, float length) {
    Vec3 p = car.transform().position();
    return PhysicsWorld::of(car.engine()).raycast({p.x, p.y + 0.1f, p.z}, {0, -1, 0}, length).has_value();
}

void CarPhysics::drivePush(Rigidbody& body, Vec3 forward, float& force, float growth, float bound, float dt) {
    force = force + growth * dt;
    if (force < -bound) force = -bound;
    else if (force > bound) force = bound;
    body.addForce(forward * force * dt, ForceMode::Acceleration);
}

void CarPhysics::driftReturn(Rigidbody& body, Vec3 forward, float rate, float dt) {
    Vec3 v = body.velocity();
    float s = v.magnitude();
    float k = std::clamp(rate * dt, 0.0f, 1.0f);
    // The speed dips during a turn: 10 m/s at right angles to forward with k = 0.5 leaves about
    // 7.1.
    body.setVelocity(v + (forward * s - v) * k);
}

}  // namespace freerun
