/*
 * Describes a ball collider's editable fields and builds its Bullet shape.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/core/ContentLimits.h"

namespace freerun {

const FieldTable& SphereCollider::fields() {
    static const FieldTable table = FieldTable::of<SphereCollider>("SphereCollider", [](auto& t) {
        t.field("isTrigger", &SphereCollider::isTrigger)
            .field("center", &SphereCollider::center).range(-limits::worldExtent, limits::worldExtent)
            .field("radius", &SphereCollider::radius).range(0, limits::worldExtent);
    });
    return table;
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec3 scale) const {
    // A Bullet sphere has one radius, so uneven scales cannot stretch it, and a mirrored axis
    // counts by its size: radius 0.5 under scale (1, -3, 2) gives 1.5.
    float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return std::make_unique<btSphereShape>(radius * largest);
}

}  // namespace freerun
