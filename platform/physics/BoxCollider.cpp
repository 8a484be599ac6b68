/*
 * Describes a box's fields and builds its Bullet shape at the object's world scale.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/core/ContentLimits.h"

namespace freerun {

const FieldTable& BoxCollider::fields() {
    static const FieldTable table = FieldTable::of<BoxCollider>("BoxCollider", [](auto& t) {
        t.field("isTrigger", &BoxCollider::isTrigger)
            .field("center", &BoxCollider::center).range(-limits::worldExtent, limits::worldExtent)
            .field("size", &BoxCollider::size).range(0, 2 * limits::worldExtent);
    });
    return table;
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec3 scale) const {
    Vec3 s = Vec3::scale(size, scale);
    // Bullet takes half extents: size (2, 1, 4) at scale (1, -3, 1) gives (1, 1.5, 2), the
    // absolute values keeping a mirrored scale from turning an extent negative.
    return std::make_unique<btBoxShape>(btVector3(std::abs(s.x), std::abs(s.y), std::abs(s.z)) * 0.5f);
}

}  // namespace freerun
