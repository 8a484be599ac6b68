#pragma once

#include "platform/core/Vec3.h"

namespace freerun {

class Collider;

/// Where a ray first met a collider.
struct RaycastHit {
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;
    Collider* collider = nullptr;
};

}  // namespace freerun
