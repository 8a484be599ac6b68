#include "platform/physics/WheelCollider.h"

#include "platform/physics/PhysicsWorld.h"

namespace freerun {

const FieldTable& WheelCollider::fields() {
    static const FieldTable table = FieldTable::of<WheelCollider>("WheelCollider", [](auto& t) {
        t.field("radius", &WheelCollider::radius)
            .field("suspensionDistance", &WheelCollider::suspensionDistance)
            .field("spring", &WheelCollider::spring)
            .field("damper", &WheelCollider::damper)
            .field("forwardFriction", &WheelCollider::forwardFriction)
            .field("sidewaysFriction", &WheelCollider::sidewaysFriction)
            .state("motorTorque", &WheelCollider::motorTorque)
            .state("brakeTorque", &WheelCollider::brakeTorque)
            .state("steerAngle", &WheelCollider::steerAngle)
            .state("isGrounded", &WheelCollider::grounded_);
    });
    return table;
}

WheelCollider::~WheelCollider() {
    if (world_) world_->remove(*this);
}

void WheelCollider::onEnabled() { PhysicsWorld::of(engine()).add(*this); }

void WheelCollider::onDisabled() {
    if (world_) world_->remove(*this);
}

}  // namespace freerun
