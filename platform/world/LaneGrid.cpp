#include "platform/world/LaneGrid.h"

#include <algorithm>

namespace freerun {

void LaneGrid::add(Segment segment, float minX, float minZ, float maxX, float maxZ) {
    const auto x0 = static_cast<std::int32_t>(std::floor(minX / cellSize));
    const auto x1 = static_cast<std::int32_t>(std::floor(maxX / cellSize));
    const auto z0 = static_cast<std::int32_t>(std::floor(minZ / cellSize));
    const auto z1 = static_cast<std::int32_t>(std::floor(maxZ / cellSize));
    for (std::int32_t ix = x0; ix <= x1; ++ix)
        for (std::int32_t iz = z0; iz <= z1; ++iz) pending_.emplace_back(key(ix, iz), segment);
}

void LaneGrid::finish() {
    std::sort(pending_.begin(), pending_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    segments_.clear();
    segments_.reserve(pending_.size());
    cells_.clear();
    for (std::size_t i = 0; i < pending_.size();) {
        const std::uint64_t cell = pending_[i].first;
        const auto first = static_cast<std::uint32_t>(segments_.size());
        for (; i < pending_.size() && pending_[i].first == cell; ++i) segments_.push_back(pending_[i].second);
        cells_.emplace(cell, std::make_pair(first, static_cast<std::uint32_t>(segments_.size())));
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
