#pragma once

#include <cstdint>
#include <vector>

#include "platform/world/PlanRect.h"

namespace freerun {

class DeckIndex;
struct OrientedBox;

/// How high anything built on the ground may rise at each point of the plan and still stay
/// `clearance` metres clear of every deck, barrier and pillar of a network: below a deck, up to
/// `clearance` under its slab; near a pillar, or a deck on the ground, not at all. The plan is
/// binned into square cells, and each cell takes the lowest ceiling of anything within
/// `clearance` of any point in it, so the map errs only towards keeping clear. Filled once, then
/// only read.
class ClearanceMap {
public:
    static constexpr float cellSize = 8;
    static constexpr float clearance = 10;
    /// What a cell that nothing comes near allows.
    static constexpr float open = 1e9f;

    /// An empty map: everything is open.
    ClearanceMap() = default;

    /// Keeps below `bottom` − clearance near the plan box `minX`..`maxX`, `minZ`..`maxZ` (the box
    /// around something whose lowest point is `bottom`).
    void keepClearOf(float minX, float minZ, float maxX, float maxZ, float bottom);
    /// Keeps clear of every deck in `decks`, whose slabs reach `slabDepth` below their surfaces.
    void keepClearOf(const DeckIndex& decks, float slabDepth);
    /// Keeps clear of a solid box (a barrier, a pillar).
    void keepClearOf(const OrientedBox& box);

    /// The highest a thing whose plan covers `minX`..`maxX`, `minZ`..`maxZ` may reach; `open`
    /// where nothing is near.
    float ceilingOver(float minX, float minZ, float maxX, float maxZ) const;
    /// Around everything kept clear of; empty (no width) for an empty map.
    const PlanRect& footprint() const { return footprint_; }

private:
    static std::int32_t cellOf(float v);
    /// Makes the grid cover cells `x0`..`x1`, `z0`..`z1` as well.
    void cover(std::int32_t x0, std::int32_t z0, std::int32_t x1, std::int32_t z1);

    std::int32_t originX_ = 0, originZ_ = 0, width_ = 0, depth_ = 0;
    std::vector<float> ceilings_;
    PlanRect footprint_;
};

}  // namespace freerun
