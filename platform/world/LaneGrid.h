#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Vec3.h"

namespace freerun {

/// Pieces of lane centre line binned by where they lie in the horizontal plane (world x and z),
/// so a nearest-lane query looks at the few cells round a point rather than the whole network,
/// and in them only at the pieces whose deck could lie nearer than the best found so far.
/// Stacked decks share cells; the caller tells them apart by height.
class LaneGrid {
public:
    static constexpr float cellSize = 8;

    /// The piece from a lane's sample `index` to the next.
    struct Segment {
        std::uint32_t lane = 0, index = 0;
    };

    /// Adds `segment`, the centre line from `from` to `to`, whose deck lies within `radius` of that
    /// line and within `rise` above or below its ends (a banked deck climbs beside its centre).
    void add(Segment segment, Vec3 from, Vec3 to, float radius, float rise);
    /// Makes the grid ready for queries; call once, after the last `add`.
    void finish();

    /// The least horizontal distance from (x, z) to any cell `ring` cells out from its own.
    static float ringDistance(float x, float z, int ring);
    /// Calls `visit(segment)` for each segment in the cells exactly `ring` cells out from the one
    /// holding `point` (ring 0 is that cell) whose deck may lie less than `reach` from it; `reach`
    /// may shrink as the visits go on. In ring 0 the segments whose deck lies over or under the
    /// point come first, so that a near answer shrinks `reach` early. A segment may come once for
    /// each cell it lies in.
    template <typename Visit>
    void visitRing(Vec3 point, int ring, const float& reach, Visit&& visit) const {
        const auto cx = static_cast<std::int32_t>(std::floor(point.x / cellSize));
        const auto cz = static_cast<std::int32_t>(std::floor(point.z / cellSize));
        auto cell = [&](std::int32_t ix, std::int32_t iz) {
            // Ruled out by its place before it is looked up, then by the heights in it.
            const float dx = std::max({0.0f, ix * cellSize - point.x, point.x - (ix + 1) * cellSize});
            const float dz = std::max({0.0f, iz * cellSize - point.z, point.z - (iz + 1) * cellSize});
            if (dx * dx + dz * dz >= reach * reach) return;
            const Cell* c = find(key(ix, iz));
            if (!c) return;
            const float dy = std::max({0.0f, c->minY - point.y, point.y - c->maxY});
            if (dx * dx + dy * dy + dz * dz >= reach * reach) return;
            const Entry* first = entries_.data() + c->first;
            const Entry* end = entries_.data() + c->end;
            if (ring == 0)
                for (const Entry* e = first; e != end; ++e)
                    if (over(*e, point) && near(*e, point, reach)) visit(e->segment);
            for (const Entry* e = first; e != end; ++e)
                if ((ring != 0 || !over(*e, point)) && near(*e, point, reach)) visit(e->segment);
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

    /// A segment as a capsule round its centre line, kept in its cell's run so that a query rules
    /// most out without reading the lane.
    struct Entry {
        Vec3 from, along;
        float radius = 0;
        Segment segment;
    };
    /// Whether the point lies over or under the capsule.
    static bool over(const Entry& e, Vec3 p) {
        const float wx = p.x - e.from.x, wz = p.z - e.from.z;
        const float length2 = e.along.x * e.along.x + e.along.z * e.along.z;
        const float u = length2 > 0 ? std::clamp((wx * e.along.x + wz * e.along.z) / length2, 0.0f, 1.0f) : 0.0f;
        const float qx = wx - e.along.x * u, qz = wz - e.along.z * u;
        return qx * qx + qz * qz <= e.radius * e.radius;
    }
    /// Whether the capsule comes nearer the point than `reach`: no point of the deck lies nearer
    /// than the centre line less the radius.
    static bool near(const Entry& e, Vec3 p, float reach) {
        const Vec3 w = p - e.from;
        const float length2 = Vec3::dot(e.along, e.along);
        const float u = length2 > 0 ? std::clamp(Vec3::dot(w, e.along) / length2, 0.0f, 1.0f) : 0.0f;
        const Vec3 q = w - e.along * u;
        const float limit = reach + e.radius;
        return Vec3::dot(q, q) < limit * limit;
    }

    /// Its segments, [first, end) in `entries_` (never empty), and the heights their decks span.
    struct Cell {
        std::uint32_t first = 0, end = 0;
        float minY = 0, maxY = 0;
    };
    /// A place in the open-addressed table of cells; free while its cell has no segments.
    struct Slot {
        std::uint64_t key = 0;
        Cell cell;
    };
    static std::uint64_t hash(std::uint64_t key) { return key * 0x9E3779B97F4A7C15ull; }
    const Cell* find(std::uint64_t key) const {
        if (slots_.empty()) return nullptr;
        for (std::uint64_t i = hash(key) >> shift_;; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[i];
            if (slot.cell.end == 0) return nullptr;
            if (slot.key == key) return &slot.cell;
        }
    }

    struct Pending {
        std::uint64_t cell;
        Entry entry;
        float minY, maxY;
    };

    std::vector<Pending> pending_;
    std::vector<Entry> entries_;
    std::vector<Slot> slots_;
    /// Slots' index from the top bits of a key's hash.
    int shift_ = 64;
};

}  // namespace freerun
