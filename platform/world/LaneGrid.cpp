#include "platform/world/LaneGrid.h"

#include <algorithm>

namespace freerun {

void LaneGrid::add(Segment segment, Vec3 min, Vec3 max) {
    const auto x0 = static_cast<std::int32_t>(std::floor(min.x / cellSize));
    const auto x1 = static_cast<std::int32_t>(std::floor(max.x / cellSize));
    const auto z0 = static_cast<std::int32_t>(std::floor(min.z / cellSize));
    const auto z1 = static_cast<std::int32_t>(std::floor(max.z / cellSize));
    for (std::int32_t ix = x0; ix <= x1; ++ix)
        for (std::int32_t iz = z0; iz <= z1; ++iz) pending_.push_back({key(ix, iz), segment, min.y, max.y});
}

void LaneGrid::finish() {
    std::sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) { return a.cell < b.cell; });
    segments_.clear();
    segments_.reserve(pending_.size());
    cells_.clear();
    cells_.reserve(pending_.size() / 4);
    for (std::size_t i = 0; i < pending_.size();) {
        Cell cell;
        cell.first = static_cast<std::uint32_t>(segments_.size());
        cell.minY = pending_[i].minY;
        cell.maxY = pending_[i].maxY;
        const std::uint64_t at = pending_[i].cell;
        for (; i < pending_.size() && pending_[i].cell == at; ++i) {
            segments_.push_back(pending_[i].segment);
            cell.minY = std::min(cell.minY, pending_[i].minY);
            cell.maxY = std::max(cell.maxY, pending_[i].maxY);
        }
        cell.end = static_cast<std::uint32_t>(segments_.size());
        cells_.emplace(at, cell);
    }
    pending_.clear();
    pending_.shrink_to_fit();
}

float LaneGrid::ringDistance(float x, float z, int ring) {
    if (ring == 0) return 0;
    const float fx = x - std::floor(x / cellSize) * cellSize;
    const float fz = z - std::floor(z / cellSize) * cellSize;
    const float edge = std::min({fx, cellSize - fx, fz, cellSize - fz});
    return static_cast<float>(ring - 1) * cellSize + edge;
}

}  // namespace freerun
