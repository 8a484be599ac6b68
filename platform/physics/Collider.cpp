/*
 * Ties a collider's stay in the physics world to its being enabled.
 */
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/PhysicsWorld.h"

namespace freerun {

Collider::~Collider() {
    // The world clears world_ on removal, so a collider already switched off is not removed again.
    if (world_) world_->remove(*this);
}

void Collider::onEnabled() { PhysicsWorld::of(engine()).add(*this); }

void Collider::onDisabled() {
    if (world_) world_->remove(*this);
}

void Collider::onFieldChanged(const std::string&) {
    if (world_) world_->reshape(*this);
}

}  // namespace freerun
