#pragma once

#include "platform/physics/Collider.h"

namespace freerun {

/// A box of `size` around `center`.
class BoxCollider final : public Behaviour<BoxCollider, Collider> {
public:
    static const FieldTable& fields();
    Vec3 size{1, 1, 1};
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
};

}  // namespace freerun
