/*
 * Bins deck triangles into square plan cells so that a point query tests just the triangles listed
 * for its own cell. Adding records a cell and triangle pair for each cell the triangle's bounding
 * box touches; finishing sorts those pairs into one flat list with a range per cell. Queries read
 * that list, so they find nothing added since.
 */
#include "platform/world/DeckIndex.h"

#include <algorithm>

namespace freerun {

namespace {

// A point this far outside a triangle's plan still counts as on it, so that a point on the edge
// two triangles share finds both rather than neither.
constexpr float edgeSlack = 0.001f;

}  // namespace

void DeckIndex::add(const Triangle& tri) {
    const float area = (tri.b.x - tri.a.x) * (tri.c.z - tri.a.z) - (tri.c.x - tri.a.x) * (tri.b.z - tri.a.z);
    // This is twice the signed plan area, the same value heightIn divides by.
    if (std::abs(area) < 1e-6f) return;
    const auto index = static_cast<std::uint32_t>(triangles_.size());
    triangles_.push_back(tri);
    const std::int32_t x0 = cellOf(std::min({tri.a.x, tri.b.x, tri.c.x})), x1 = cellOf(std::max({tri.a.x, tri.b.x, tri.c.x}));
    const std::int32_t z0 = cellOf(std::min({tri.a.z, tri.b.z, tri.c.z})), z1 = cellOf(std::max({tri.a.z, tri.b.z, tri.c.z}));
    for (std::int32_t ix = x0; ix <= x1; ++ix)
        for (std::int32_t iz = z0; iz <= z1; ++iz) pending_.emplace_back(key(ix, iz), index);
}

void DeckIndex::finish() {
    std::sort(pending_.begin(), pending_.end());
    members_.clear();
    members_.reserve(pending_.size());
    cells_.clear();
    cells_.reserve(pending_.size() / 4 + 1);
    // Sorted pairs (A,0), (A,3), (B,3) give members 0, 3, 3, with A as [0, 2) and B as [2, 3).
    for (std::size_t i = 0; i < pending_.size();) {
        Range range;
        range.first = static_cast<std::uint32_t>(members_.size());
        const std::uint64_t at = pending_[i].first;
        for (; i < pending_.size() && pending_[i].first == at; ++i) members_.push_back(pending_[i].second);
        range.end = static_cast<std::uint32_t>(members_.size());
        cells_.emplace(at, range);
    }
    pending_.clear();
    pending_.shrink_to_fit();
}

std::optional<float> DeckIndex::heightIn(const Triangle& tri, float x, float z) {
    const float d = (tri.b.x - tri.a.x) * (tri.c.z - tri.a.z) - (tri.c.x - tri.a.x) * (tri.b.z - tri.a.z);
    // u and v are the weights of b and c, leaving 1 − u − v for a; dividing by the signed d makes
    // either winding work.
    const float u = ((x - tri.a.x) * (tri.c.z - tri.a.z) - (tri.c.x - tri.a.x) * (z - tri.a.z)) / d;
    const float v = ((tri.b.x - tri.a.x) * (z - tri.a.z) - (x - tri.a.x) * (tri.b.z - tri.a.z)) / d;
    // Each weight is the point's distance from the opposite edge over the triangle's height there.
    auto outside = [&](float weight, Vec3 p, Vec3 q) {
        // Both sides are scaled by the edge's length, which saves a division: along an 8 m edge
        // the limit is 0.008.
        return weight < 0 && -weight * std::abs(d) > edgeSlack * std::hypot(q.x - p.x, q.z - p.z);
    };
    if (outside(u, tri.a, tri.c) || outside(v, tri.a, tri.b) || outside(1 - u - v, tri.b, tri.c)) return std::nullopt;
    return tri.a.y + u * (tri.b.y - tri.a.y) + v * (tri.c.y - tri.a.y);
}

std::optional<float> DeckIndex::highestBelow(float x, float z, float below) const {
    std::optional<float> best;
    visitAt(x, z, [&](const Surface& surface) {
        // The comparison is strict, so a deck exactly at below is passed over.
        if (surface.height < below && (!best || surface.height > *best)) best = surface.height;
    });
    return best;
}

}  // namespace freerun
