/*
 * Measures how near a planned city comes to a road network, independently of the map the generator
 * consulted. The solidOf overloads reduce deck triangles and oriented boxes to a convex outline in
 * the plan and a height range. tooClose sorts these into a coarse grid, looks up the few near each
 * city box, and compares first heights and then planDistance. In every Vec2 here, y holds the
 * world's z.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/physics/PreparedBoxes.h"
#include "platform/world/CityPlan.h"
#include "platform/world/DeckIndex.h"

namespace freerun::test {

/// Something of a road network as the check sees it: its outline in the plan (a convex polygon)
/// and the heights it spans.
struct RoadSolid {
    // Corners in order round the polygon, since planDistance takes each consecutive pair, and the
    // last with the first, as an edge. Repeated corners do no harm.
    std::vector<Vec2> outline;
    float bottom = 0, top = 0;
    std::string what;
};

// A sloping triangle is treated as a block from its lowest corner less the slab to its highest:
// corners at 30, 30 and 31 m with a slab of 1.2 m span 28.8 to 31 m.
inline RoadSolid solidOf(const DeckIndex::Triangle& t, float slabDepth) {
    return {{{t.a.x, t.a.z}, {t.b.x, t.b.z}, {t.c.x, t.c.z}},
            std::min({t.a.y, t.b.y, t.c.y}) - slabDepth,
            std::max({t.a.y, t.b.y, t.c.y}),
            "a deck"};
}

inline RoadSolid solidOf(const OrientedBox& box, std::string what) {
    // The height range starts inverted, so the first corner sets both ends.
    RoadSolid s{{}, 1e9f, -1e9f, std::move(what)};
    const Vec3 x = box.rotation * Vec3{box.halfSize.x, 0, 0}, y = box.rotation * Vec3{0, box.halfSize.y, 0},
               z = box.rotation * Vec3{0, 0, box.halfSize.z};
    std::vector<Vec2> corners;
    // The three bits of i choose the sign on each half axis: i = 5 is +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        const Vec3 p = box.centre + x * (i & 1 ? 1.f : -1.f) + y * (i & 2 ? 1.f : -1.f) + z * (i & 4 ? 1.f : -1.f);
        corners.push_back({p.x, p.z});
        s.bottom = std::min(s.bottom, p.y);
        s.top = std::max(s.top, p.y);
    }
    // The plan outline: the hull of the corners (gift wrapping; eight points).
    std::size_t start = 0;
    // The corner with the least x, and of those the least z, is certain to lie on the hull, so the
    // walk can begin there.
    for (std::size_t i = 1; i < corners.size(); ++i)
        if (corners[i].x < corners[start].x || (corners[i].x == corners[start].x && corners[i].y < corners[start].y)) start = i;
    std::size_t at = start;
    // An upright box's top and bottom corners coincide in the plan, so the walk can return to the
    // twin of its start rather than to the start itself. The size limit then ends it at nine
    // points, some of them repeated.
    do {
        s.outline.push_back(corners[at]);
        std::size_t next = (at + 1) % corners.size();
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Vec2 a = corners[next] - corners[at], b = corners[i] - corners[at];
            // A negative cross product puts corner i clockwise of the current candidate, so it
            // takes over: a = (2, 0) and b = (0, -2) give -4. The corner left at the end has no
            // other on its outer side.
            if (a.x * b.y - a.y * b.x < 0) next = i;
        }
        at = next;
    } while (at != start && s.outline.size() <= corners.size());
    return s;
}

// Projects p onto the line and clamps to the ends: for p = (5, 3) and a segment from (0, 0) to (4,
// 0), t = 20/16 becomes 1 and the distance is about 3.16 to the end. A segment of no length counts
// as the point a.
inline float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len = Vec2::dot(ab, ab);
    const float t = len > 0 ? std::clamp(Vec2::dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).magnitude();
}

/// The distance in the plan between a rectangle and a convex polygon; 0 where they overlap.
inline float planDistance(const PlanRect& r, const std::vector<Vec2>& poly) {
    const std::vector<Vec2> rect{{r.minX, r.minZ}, {r.maxX, r.minZ}, {r.maxX, r.maxZ}, {r.minX, r.maxZ}};
    // Separating axes: the rectangle's two and each edge's normal.
    std::vector<Vec2> axes{{1, 0}, {0, 1}};
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec2 e = poly[(i + 1) % poly.size()] - poly[i];
        // Left unnormalised, because the projections are only compared with each other and never
        // used as lengths.
        axes.push_back({-e.y, e.x});
    }
    bool separated = false;
    for (Vec2 axis : axes) {
        float a0 = 1e30f, a1 = -1e30f, b0 = 1e30f, b1 = -1e30f;
        for (Vec2 p : rect) a0 = std::min(a0, Vec2::dot(p, axis)), a1 = std::max(a1, Vec2::dot(p, axis));
        for (Vec2 p : poly) b0 = std::min(b0, Vec2::dot(p, axis)), b1 = std::max(b1, Vec2::dot(p, axis));
        // One axis with a gap proves the shapes apart. Shapes that just touch have none and give
        // 0.
        if (a1 < b0 || b1 < a0) separated = true;
    }
    if (!separated) return 0;
    float best = 1e30f;
    // Between separated convex shapes the shortest distance always involves a corner of one and an
    // edge of the other, so trying both pairings finds it.
    for (std::size_t i = 0; i < poly.size(); ++i)
        for (std::size_t j = 0; j < 4; ++j) {
            best = std::min(best, segmentDistance(poly[i], rect[j], rect[(j + 1) % 4]));
            best = std::min(best, segmentDistance(rect[j], poly[i], poly[(i + 1) % poly.size()]));
        }
    return best;
}

/// Everything of a city that stands within `clearance` of a road solid, both in the plan and in
/// height (so at most that far in space), one line each, at most `limit` lines.
inline std::vector<std::string> tooClose(const CityPlan& plan, const std::vector<RoadSolid>& solids, float clearance,
                                         std::size_t limit = 10) {
    constexpr float cell = 32;
    // Puts x in the upper 32 bits and z in the lower. The unsigned cast keeps a negative z from
    // spreading its sign into x's half.
    auto key = [](int x, int z) { return (static_cast<long long>(x) << 32) ^ static_cast<unsigned>(z); };
    std::unordered_map<long long, std::vector<std::size_t>> grid;
    // Enters each solid in every cell its bounding rectangle touches. Rounding is by floor, so -5
    // m falls in cell -1 and not in cell 0.
    for (std::size_t i = 0; i < solids.size(); ++i) {
        float x0 = 1e30f, z0 = 1e30f, x1 = -1e30f, z1 = -1e30f;
        for (Vec2 p : solids[i].outline) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.y), z1 = std::max(z1, p.y);
        for (int x = int(std::floor(x0 / cell)); x <= int(std::floor(x1 / cell)); ++x)
            for (int z = int(std::floor(z0 / cell)); z <= int(std::floor(z1 / cell)); ++z) grid[key(x, z)].push_back(i);
    }
    std::vector<std::string> found;
    auto check = [&](const CityBox& b) {
        const PlanRect r{b.min.x, b.min.z, b.max.x, b.max.z};
        std::vector<std::size_t> near;
        // Widened by the clearance, so a solid within that distance in the plan shares at least
        // one visited cell.
        for (int x = int(std::floor((r.minX - clearance) / cell)); x <= int(std::floor((r.maxX + clearance) / cell)); ++x)
            for (int z = int(std::floor((r.minZ - clearance) / cell)); z <= int(std::floor((r.maxZ + clearance) / cell)); ++z)
                if (auto it = grid.find(key(x, z)); it != grid.end()) near.insert(near.end(), it->second.begin(), it->second.end());
        // A long solid turns up in several cells; without this it would be reported once for each.
        std::sort(near.begin(), near.end());
        near.erase(std::unique(near.begin(), near.end()), near.end());
        for (std::size_t i : near) {
            const RoadSolid& s = solids[i];
            // The vertical gap, 0 where the heights overlap. A box 15 m high under a slab at 28.8
            // m has 13.8 m, so with a clearance of 10 the costlier plan distance is skipped.
            const float gap = std::max({s.bottom - b.max.y, b.min.y - s.top, 0.0f});
            if (gap >= clearance) continue;
            const float d = planDistance(r, s.outline);
            // Standing exactly at the clearance is allowed.
            if (d >= clearance || found.size() >= limit) continue;
            std::ostringstream line;
            line << "a box at (" << b.min.x << ", " << b.min.z << ")..(" << b.max.x << ", " << b.max.z << "), up to "
                 << b.max.y << " m, stands " << d << " m from " << s.what << " " << gap << " m above or below it";
            found.push_back(line.str());
        }
    };
    for (const CityBlock& block : plan.blocks) {
        for (const CityBox& b : block.solids) check(b);
        // Lamps are held to the same clearance as the buildings.
        for (const CityBox& b : block.lamps) check(b);
    }
    return found;
}

}  // namespace freerun::test
