#pragma once

namespace freerun {

/// A rectangle of the plan (world x and z), sides along the axes.
struct PlanRect {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;

    float width() const { return maxX - minX; }
    float depth() const { return maxZ - minZ; }
    bool contains(float x, float z) const { return x >= minX && x <= maxX && z >= minZ && z <= maxZ; }
    bool overlaps(const PlanRect& o) const { return minX < o.maxX && o.minX < maxX && minZ < o.maxZ && o.minZ < maxZ; }
    constexpr bool operator==(const PlanRect&) const = default;
};

}  // namespace freerun
