#include "platform/physics/CompoundBoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/PhysicsWorld.h"

namespace freerun {

namespace {

/// The prepared compound as the one child of a shape of the collider's own, which keeps the
/// prepared boxes alive as long as the world uses them.
class SharedBoxesShape final : public btCompoundShape {
public:
    explicit SharedBoxesShape(std::shared_ptr<const PreparedBoxes> boxes)
        : btCompoundShape(true, 1), boxes_(std::move(boxes)) {
        addChildShape(btTransform::getIdentity(), boxes_->shape());
    }

private:
    std::shared_ptr<const PreparedBoxes> boxes_;
};

}  // namespace

const FieldTable& CompoundBoxCollider::fields() {
    static const FieldTable table = FieldTable::of<CompoundBoxCollider>("CompoundBoxCollider", [](auto& t) {
        t.field("isTrigger", &CompoundBoxCollider::isTrigger).field("center", &CompoundBoxCollider::center);
    });
    return table;
}

void CompoundBoxCollider::setBoxes(std::shared_ptr<const PreparedBoxes> boxes) {
    boxes_ = std::move(boxes);
    if (isActiveAndEnabled()) PhysicsWorld::of(engine()).reshape(*this);
}

std::unique_ptr<btCollisionShape> CompoundBoxCollider::makeShape(Vec3) const {
    if (!boxes_ || boxes_->empty()) return std::make_unique<btEmptyShape>();
    return std::make_unique<SharedBoxesShape>(boxes_);
}

}  // namespace freerun
