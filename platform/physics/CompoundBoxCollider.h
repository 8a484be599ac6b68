#pragma once

#include <memory>

#include "platform/physics/Collider.h"
#include "platform/physics/PreparedBoxes.h"

namespace freerun {

/// A fixed collider of many turned boxes, given in code (the barriers and pillars of a road
/// network): solid pieces a body pushing on them forever cannot sink into, as it can into a thin
/// wall of triangles. It never moves with a body, and the object's scale does not size it.
class CompoundBoxCollider final : public Behaviour<CompoundBoxCollider, Collider> {
public:
    static const FieldTable& fields();

    /// Replaces the boxes with ones already prepared; the world takes them before its next
    /// integration.
    void setBoxes(std::shared_ptr<const PreparedBoxes> boxes);
    const std::shared_ptr<const PreparedBoxes>& boxes() const { return boxes_; }

    bool fixedOnly() const override { return true; }
    bool carriesWheels() const override { return false; }
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;

private:
    std::shared_ptr<const PreparedBoxes> boxes_;
};

}  // namespace freerun
