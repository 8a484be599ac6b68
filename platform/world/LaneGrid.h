#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Vec3.h"

namespace freerun {

/// Pieces of lane centre line binned by where they lie in the horizontal plane (world x and z),
/// so a nearest-lane query looks at the few cells round a point rather than the whole network.
/// Stacked decks share cells; the caller tells them apart by height.
class LaneGrid {
public:
    static constexpr float cellSize = 8;

    /// The piece from a lane's sample `index` to the next.
    struct Segment {
        std::uint32_t lane = 0, index = 0;
    };

    /// Adds `segment`, whose footprint lies in [minX, maxX] × [minY, maxY] × [minZ, maxZ].
    void add(Segment segment, Vec3 min, Vec3 max);
    /// Makes the grid ready for queries; call once, after the last `add`.
    void finish();

    /// The least horizontal distance from (x, z) to any cell `ring` cells out from its own.
    static float ringDistance(float x, float z, int ring);
    /// Calls `visit(segment)` for each segment in the cells exactly `ring` cells out from the one
    /// holding `point` (ring 0 is that cell), leaving out cells that lie (counting the heights of
    /// what is in them) `reach` or more from it; `reach` may shrink as the visits go on. A
    /// segment may come once for each cell it lies in.
    template <typename Visit>
    void visitRing(Vec3 point, int ring, const float& reach, Visit&& visit) const {
        const auto cx = static_cast<std::int32_t>(std::floor(point.x / cellSize));
        const auto cz = static_cast<std::int32_t>(std::floor(point.z / cellSize));
        auto cell = [&](std::int32_t ix, std::int32_t iz) {
            auto it = cells_.find(key(ix, iz));
            if (it == cells_.end()) return;
            const Cell& c = it->second;
            const float dx = std::max({0.0f, ix * cellSize - point.x, point.x - (ix + 1) * cellSize});
            const float dz = std::max({0.0f, iz * cellSize - point.z, point.z - (iz + 1) * cellSize});
            const float dy = std::max({0.0f, c.minY - point.y, point.y - c.maxY});
            if (dx * dx + dy * dy + dz * dz >= reach * reach) return;
            for (std::uint32_t i = c.first; i < c.end; ++i) visit(segments_[i]);
        };
        if (ring == 0) return cell(cx, cz);
        for (std::int32_t d = -ring; d <= ring; ++d) {
            cell(cx + d, cz - ring);
            cell(cx + d, cz + ring);
        }
        for (std::int32_t d = -ring + 1; d <= ring - 1; ++d) {
            cell(cx - ring, cz + d);
            cell(cx + ring, cz + d);
        }
    }

private:
    static std::uint64_t key(std::int32_t ix, std::int32_t iz) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(ix)) << 32) | static_cast<std::uint32_t>(iz);
    }

    struct Pending {
        std::uint64_t cell;
        Segment segment;
        float minY, maxY;
    };
    /// Its segments, [first, end) in `segments_`, and the heights they span.
    struct Cell {
        std::uint32_t first = 0, end = 0;
        float minY = 0, maxY = 0;
    };

    std::vector<Pending> pending_;
    std::vector<Segment> segments_;
    std::unordered_map<std::uint64_t, Cell> cells_;
};

}  // namespace freerun
