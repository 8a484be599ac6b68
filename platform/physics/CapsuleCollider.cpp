/*
 * Describes a capsule's fields and builds its Bullet shape, fitting the scaled height around the
 * round ends.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/core/ContentLimits.h"

namespace freerun {

const FieldTable& CapsuleCollider::fields() {
    static const FieldTable table = FieldTable::of<CapsuleCollider>("CapsuleCollider", [](auto& t) {
        t.field("isTrigger", &CapsuleCollider::isTrigger)
            .field("center", &CapsuleCollider::center).range(-limits::worldExtent, limits::worldExtent)
            .field("radius", &CapsuleCollider::radius).range(0, limits::worldExtent)
            .field("height", &CapsuleCollider::height).range(0, 2 * limits::worldExtent);
    });
    return table;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vec3 scale) const {
    // The ends must stay round, so the larger of the two sideways scales sizes the radius.
    float r = radius * std::max(std::abs(scale.x), std::abs(scale.z));
    // Bullet's height leaves out the ends: height 2 and radius 0.5 at scale 1 give 1. Below 0 it
    // stops, leaving a sphere.
    float straight = std::max(0.0f, height * std::abs(scale.y) - 2 * r);
    return std::make_unique<btCapsuleShape>(r, straight);
}

}  // namespace freerun
