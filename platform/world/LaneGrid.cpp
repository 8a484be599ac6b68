#include "platform/world/LaneGrid.h"

#include <algorithm>
#include <bit>

namespace freerun {

void LaneGrid::add(Segment segment, Vec3 from, Vec3 to, float radius, float rise) {
    const Vec3 lo{std::min(from.x, to.x) - radius, std::min(from.y, to.y) - rise, std::min(from.z, to.z) - radius};
    const Vec3 hi{std::max(from.x, to.x) + radius, std::max(from.y, to.y) + rise, std::max(from.z, to.z) + radius};
    const Entry entry{from, to - from, radius, segment};
    const auto x0 = static_cast<std::int32_t>(std::floor(lo.x / cellSize));
    const auto x1 = static_cast<std::int32_t>(std::floor(hi.x / cellSize));
    const auto z0 = static_cast<std::int32_t>(std::floor(lo.z / cellSize));
    const auto z1 = static_cast<std::int32_t>(std::floor(hi.z / cellSize));
    for (std::int32_t ix = x0; ix <= x1; ++ix)
        for (std::int32_t iz = z0; iz <= z1; ++iz) pending_.push_back({key(ix, iz), entry, lo.y, hi.y});
}

void LaneGrid::finish() {
    // Within a cell, the segments stay in the order they came, lane by lane along each, so a
    // query reads its samples in order too.
    std::stable_sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) { return a.cell < b.cell; });
    entries_.clear();
    entries_.reserve(pending_.size());
    std::vector<Slot> cells;
    for (std::size_t i = 0; i < pending_.size();) {
        Slot slot{pending_[i].cell, {}};
        slot.cell.first = static_cast<std::uint32_t>(entries_.size());
        slot.cell.minY = pending_[i].minY;
        slot.cell.maxY = pending_[i].maxY;
        for (; i < pending_.size() && pending_[i].cell == slot.key; ++i) {
            entries_.push_back(pending_[i].entry);
            slot.cell.minY = std::min(slot.cell.minY, pending_[i].minY);
            slot.cell.maxY = std::max(slot.cell.maxY, pending_[i].maxY);
        }
        slot.cell.end = static_cast<std::uint32_t>(entries_.size());
        cells.push_back(slot);
    }
    pending_.clear();
    pending_.shrink_to_fit();

    // At most half full, so a look-up meets a free slot after a few steps.
    const std::size_t size = std::bit_ceil(std::max<std::size_t>(2 * cells.size(), 16));
    shift_ = 64 - std::countr_zero(size);
    slots_.assign(size, Slot{});
    for (const Slot& cell : cells) {
        std::uint64_t i = hash(cell.key) >> shift_;
        while (slots_[i].cell.end != 0) i = (i + 1) & (size - 1);
        slots_[i] = cell;
    }
}

float LaneGrid::ringDistance(float x, float z, int ring) {
    if (ring == 0) return 0;
    const float fx = x - std::floor(x / cellSize) * cellSize;
    const float fz = z - std::floor(z / cellSize) * cellSize;
    const float edge = std::min({fx, cellSize - fx, fz, cellSize - fz});
    return static_cast<float>(ring - 1) * cellSize + edge;
}

}  // namespace freerun
