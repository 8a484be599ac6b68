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
///
/// A query is bound by memory, not arithmetic: each cell's pieces lie together in one array,
/// 16 bytes each, so that the few cells a query looks in cost a few cache lines. A network may
/// span 65,536 cells (393 km) each way.
class LaneGrid {
public:
    static constexpr float cellSize = 6;
    /// Segments are named by indices below this.
    static constexpr std::uint32_t maxSegments = 1u << 24;

    /// Adds segment `segment` (below `maxSegments`), the centre line from `from` to `to`, whose
    /// deck lies within `radius` of that line across and within `rise` above or below its ends (a
    /// banked deck climbs beside its centre).
    void add(std::uint32_t segment, Vec3 from, Vec3 to, float radius, float rise);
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
            const float x0 = static_cast<float>(ix) * cellSize, z0 = static_cast<float>(iz) * cellSize;
            const float dx = std::max({0.0f, x0 - point.x, point.x - (x0 + cellSize)});
            const float dz = std::max({0.0f, z0 - point.z, point.z - (z0 + cellSize)});
            if (dx * dx + dz * dz >= reach * reach) return;
            const Slot* slot = find(ix, iz);
            if (!slot) return;
            const Vec3 local{point.x - x0, point.y - floor_, point.z - z0};
            const float dy = std::max({0.0f, slot->low * stepY_ - local.y, local.y - slot->high * stepY_});
            if (dx * dx + dy * dy + dz * dz >= reach * reach) return;
            const Entry* first = entries_.data() + slot->first;
            const Entry* end = first + slot->count;
            if (ring != 0) {
                for (const Entry* e = first; e != end; ++e)
                    if (bound(*e, local).gap2 < reach * reach) visit(e->segment & segmentMask);
                return;
            }
            // The bounds do not change as `reach` shrinks: those of a short run are worked out once.
            constexpr std::ptrdiff_t kept = 32;
            Bound bounds[kept];
            for (const Entry* e = first; e != end; ++e) {
                const Bound b = bound(*e, local);
                if (e - first < kept) bounds[e - first] = b;
                if (b.over && b.gap2 < reach * reach) visit(e->segment & segmentMask);
            }
            for (const Entry* e = first; e != end; ++e)
                if (const Bound b = e - first < kept ? bounds[e - first] : bound(*e, local); !b.over && b.gap2 < reach * reach)
                    visit(e->segment & segmentMask);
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
    static constexpr std::uint32_t segmentMask = maxSegments - 1;
    static constexpr int segmentBits = 24;

    /// The part of a segment's deck that matters to one cell (the deck whose centre lies within
    /// the radius of the cell): its centre line across, the ends in steps of `stepXZ_` from the
    /// cell's corner, with the radius in steps of `stepRadius_` grown by what rounding the ends
    /// moved them; and the heights the deck spans, in steps of `stepY_` up from `floor_`, rounded
    /// outwards. No deck point lies nearer a point than that slab says.
    struct Entry {
        std::int16_t ax, az, bx, bz;
        std::uint16_t low, high;
        /// The segment in the low bits, the radius in the top eight.
        std::uint32_t segment;
    };
    static_assert(sizeof(Entry) == 16);

    struct Bound {
        /// The least squared distance from the point to the deck the entry holds.
        float gap2;
        /// Whether the point lies over or under that deck.
        bool over;
    };
    /// The entry's bound for a point relative to its cell.
    Bound bound(const Entry& e, Vec3 p) const {
        const float ax = e.ax * stepXZ_, az = e.az * stepXZ_;
        const float dx = e.bx * stepXZ_ - ax, dz = e.bz * stepXZ_ - az;
        const float wx = p.x - ax, wz = p.z - az;
        const float length2 = dx * dx + dz * dz;
        const float u = length2 > 0 ? std::clamp((wx * dx + wz * dz) / length2, 0.0f, 1.0f) : 0.0f;
        const float qx = wx - dx * u, qz = wz - dz * u;
        const float radius = static_cast<float>(e.segment >> segmentBits) * stepRadius_;
        const float across = std::max(0.0f, std::sqrt(qx * qx + qz * qz) - radius);
        const float up = std::max({0.0f, e.low * stepY_ - p.y, p.y - e.high * stepY_});
        return {across * across + up * up, across == 0};
    }

    /// A place in the open-addressed table of cells, named by the cell's place from the grid's
    /// lowest corner: its entries [first, first + count) in `entries_` and the heights they span;
    /// free while `count` is 0.
    struct Slot {
        std::uint16_t x = 0, z = 0;
        std::uint32_t first = 0, count = 0;
        std::uint16_t low = 0, high = 0;
    };
    static_assert(sizeof(Slot) == 16);
    std::uint64_t place(std::uint32_t x, std::uint32_t z) const {
        return ((static_cast<std::uint64_t>(x) << 16 | z) * 0x9E3779B97F4A7C15ull) >> shift_;
    }
    const Slot* find(std::int32_t ix, std::int32_t iz) const {
        const std::int64_t x = static_cast<std::int64_t>(ix) - cornerX_, z = static_cast<std::int64_t>(iz) - cornerZ_;
        if (slots_.empty() || x < 0 || z < 0 || x > 0xFFFF || z > 0xFFFF) return nullptr;
        for (std::uint64_t i = place(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(z));; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[i];
            if (slot.count == 0) return nullptr;
            if (slot.x == x && slot.z == z) return &slot;
        }
    }

    struct Pending {
        Vec3 from, to;
        float radius, rise;
        std::uint32_t segment;
    };

    std::vector<Pending> pending_;
    std::vector<Entry> entries_;
    std::vector<Slot> slots_;
    /// Slots' index from the top bits of a key's hash.
    int shift_ = 64;
    /// The lowest cell holding a segment.
    std::int32_t cornerX_ = 0, cornerZ_ = 0;
    float floor_ = 0, stepXZ_ = 1, stepY_ = 1, stepRadius_ = 1;
};

}  // namespace freerun
