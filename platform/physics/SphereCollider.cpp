#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

namespace freerun {

const FieldTable& SphereCollider::fields() {
    static const FieldTable table = FieldTable::of<SphereCollider>("SphereCollider", [](auto& t) {
        t.field("isTrigger", &SphereCollider::isTrigger)
            .field("center", &SphereCollider::center)
            .field("radius", &SphereCollider::radius);
    });
    return table;
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec3 scale) const {
    float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return std::make_unique<btSphereShape>(radius * largest);
}

}  // namespace freerun
