#pragma once

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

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

    /// Adds `segment`, whose footprint lies in [minX, maxX] × [minZ, maxZ].
    void add(Segment segment, float minX, float minZ, float maxX, float maxZ);
    /// Makes the grid ready for queries; call once, after the last `add`.
    void finish();

    /// The least horizontal distance from (x, z) to any cell `ring` cells out from its own.
    static float ringDistance(float x, float z, int ring);
    /// Calls `visit(segment)` for each segment in the cells exactly `ring` cells out from the one
    /// holding (x, z) (ring 0 is that cell); a segment may come once for each cell it lies in.
    template <typename Visit>
    void visitRing(float x, float z, int ring, Visit&& visit) const {
        const auto cx = static_cast<std::int32_t>(std::floor(x / cellSize));
        const auto cz = static_cast<std::int32_t>(std::floor(z / cellSize));
        auto cell = [&](std::int32_t ix, std::int32_t iz) {
            auto it = cells_.find(key(ix, iz));
            if (it == cells_.end()) return;
            for (std::uint32_t i = it->second.first; i < it->second.second; ++i) visit(segments_[i]);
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

    std::vector<std::pair<std::uint64_t, Segment>> pending_;
    std::vector<Segment> segments_;
    /// Cell → [first, end) in `segments_`.
    std::unordered_map<std::uint64_t, std::pair<std::uint32_t, std::uint32_t>> cells_;
};

}  // namespace freerun
