#include "platform/physics/PreparedBoxes.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/BulletConvert.h"

namespace freerun {

/// The boxes the compound points at; they live as long as it.
struct PreparedBoxes::Parts {
    std::vector<std::unique_ptr<btBoxShape>> boxes;
};

PreparedBoxes::PreparedBoxes() = default;
PreparedBoxes::~PreparedBoxes() = default;

std::shared_ptr<const PreparedBoxes> PreparedBoxes::build(const std::vector<OrientedBox>& boxes) {
    std::shared_ptr<PreparedBoxes> prepared(new PreparedBoxes);
    auto parts = std::make_unique<Parts>();
    // The compound keeps a tree of its children's bounds, which is what makes a car's contact
    // with a kilometre of barrier cost no more than with the few boxes near it.
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(boxes.size()));
    for (const OrientedBox& box : boxes) {
        if (!(box.halfSize.x > 0 && box.halfSize.y > 0 && box.halfSize.z > 0)) continue;
        auto shape = std::make_unique<btBoxShape>(toBullet(box.halfSize));
        compound->addChildShape(toBullet(box.centre, box.rotation.normalized()), shape.get());
        parts->boxes.push_back(std::move(shape));
    }
    prepared->count_ = parts->boxes.size();
    if (prepared->count_ == 0) return prepared;
    prepared->parts_ = std::move(parts);
    prepared->shape_ = std::move(compound);
    return prepared;
}

}  // namespace freerun
