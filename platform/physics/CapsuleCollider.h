#pragma once

#include "platform/physics/Collider.h"

namespace freerun {

/// An upright capsule: `height` from end to end along the object's up axis, ends of `radius`.
class CapsuleCollider final : public Behaviour<CapsuleCollider, Collider> {
public:
    static const FieldTable& fields();
    float radius = 0.5f;
    float height = 2;
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
};

}  // namespace freerun
