#pragma once

#include <functional>
#include <optional>

#include <btBulletCollisionCommon.h>

namespace freerun {

/// Where a ray first met a collision object, and which part of its shape (the child index of a
/// compound, else −1).
struct RayContact {
    const btCollisionObject* object = nullptr;
    int part = -1;
    btScalar fraction = 1;
    btVector3 point, normal;
};

/// Rays through a Bullet world that are exact on boxes and balls of any size (Bullet's own convex
/// ray test loses centimetres on a ground box hundreds of metres wide), and that ask the caller
/// which parts count.
class RayCaster {
public:
    /// Whether the part `part` of `object`, placed at `where` with `shape`, may be hit.
    using Accept = std::function<bool(const btCollisionObject& object, int part,
                                      const btCollisionShape& shape, const btTransform& where)>;

    static std::optional<RayContact> cast(btCollisionWorld& world, const btVector3& from,
                                          const btVector3& to, const Accept& accept);
};

}  // namespace freerun
