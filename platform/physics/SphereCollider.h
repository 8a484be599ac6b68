#pragma once

#include "platform/physics/Collider.h"

namespace freerun {

/// A ball of `radius` around `center`, scaled by the largest of the object's scales.
class SphereCollider final : public Behaviour<SphereCollider, Collider> {
public:
    static const FieldTable& fields();
    float radius = 0.5f;
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
};

}  // namespace freerun
