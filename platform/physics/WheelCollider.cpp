/*
 * Lists a wheel's tuning and running values and ties the wheel to the physics world, which
 * enabling joins and disabling or destroying leaves. Suspension and grip are not worked out here.
 */
#include "platform/physics/WheelCollider.h"

#include "platform/physics/PhysicsWorld.h"

namespace freerun {

const FieldTable& WheelCollider::fields() {
    static const FieldTable table = FieldTable::of<WheelCollider>("WheelCollider", [](auto& t) {
        // Tuning entries carry bounds; the state entries carry none, so a negative motor torque
        // passes this table unrestricted.
        t.field("radius", &WheelCollider::radius).range(0.05, 5)
            .field("suspensionDistance", &WheelCollider::suspensionDistance).range(0, 5)
            .field("spring", &WheelCollider::spring).range(0, 1'000'000)
            .field("damper", &WheelCollider::damper).range(0, 100'000)
            .field("forwardFriction", &WheelCollider::forwardFriction).range(0, 10)
            .field("sidewaysFriction", &WheelCollider::sidewaysFriction).range(0, 10)
            .state("motorTorque", &WheelCollider::motorTorque)
            .state("brakeTorque", &WheelCollider::brakeTorque)
            .state("steerAngle", &WheelCollider::steerAngle)
            .state("isGrounded", &WheelCollider::grounded_);
    });
    return table;
}

WheelCollider::~WheelCollider() {
    // A wheel that was never enabled still has a null world_ and nothing to leave.
    if (world_) world_->remove(*this);
}

void WheelCollider::onEnabled() { PhysicsWorld::of(engine()).add(*this); }

void WheelCollider::onDisabled() {
    if (world_) world_->remove(*this);
}

}  // namespace freerun
