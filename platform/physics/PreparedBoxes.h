#pragma once

#include <memory>
#include <vector>

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

class btCompoundShape;

namespace freerun {

/// A box turned and placed in its collider's space.
struct OrientedBox {
    Vec3 centre{};
    Quat rotation{};
    /// Half the box's size along its own axes.
    Vec3 halfSize{0.5f, 0.5f, 0.5f};
};

/// Many boxes as one fixed shape for a CompoundBoxCollider (the barriers and pillars along a
/// stretch of road), its tree of bounds built beforehand so that a loader's worker thread does the
/// work and the world only wraps it. Immutable once built; safe to share.
class PreparedBoxes {
public:
    /// The boxes with a size above zero on every axis; the others are left out.
    static std::shared_ptr<const PreparedBoxes> build(const std::vector<OrientedBox>& boxes);
    ~PreparedBoxes();
    PreparedBoxes(const PreparedBoxes&) = delete;
    PreparedBoxes& operator=(const PreparedBoxes&) = delete;

    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    /// The boxes as one compound, or null for none.
    btCompoundShape* shape() const { return shape_.get(); }

private:
    struct Parts;
    PreparedBoxes();

    std::unique_ptr<Parts> parts_;
    std::unique_ptr<btCompoundShape> shape_;
    std::size_t count_ = 0;
};

}  // namespace freerun
