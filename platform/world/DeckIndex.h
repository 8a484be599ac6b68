#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/Vec3.h"

namespace freerun {

/// The deck surfaces of a network binned by where they lie in the plan (world x and z), for asking
/// which decks cover a point and how high: what lies below a deck's edge, whether a deck goes on
/// past it, where decks cross. Filled once, then only read, so threads may share it.
class DeckIndex {
public:
    static constexpr float cellSize = 8;
    /// The height of the ground the world stands on, below every deck that has no other under it.
    static constexpr float groundHeight = 0;

    /// The lane whose deck a triangle is part of.
    struct Owner {
        std::uint32_t road = 0, section = 0;
        int lane = 0;
        /// A lane cars drive, rather than a shoulder or border.
        bool driven = false;
    };
    struct Triangle {
        Vec3 a, b, c;
        Owner owner;
    };
    /// A deck over a point of the plan.
    struct Surface {
        float height = 0;
        Owner owner;
    };

    /// Adds a triangle of deck; one with no area in the plan is left out.
    void add(const Triangle& triangle);
    /// Makes the index ready for queries; call once, after the last `add`.
    void finish();

    std::size_t size() const { return triangles_.size(); }
    const std::vector<Triangle>& triangles() const { return triangles_; }

    /// Calls `visit(surface)` for every deck triangle whose plan holds (x, z); on the shared edge of
    /// two triangles of one deck it may come twice.
    template <typename Visit>
    void visitAt(float x, float z, Visit&& visit) const {
        auto it = cells_.find(key(cellOf(x), cellOf(z)));
        if (it == cells_.end()) return;
        for (std::uint32_t i = it->second.first; i < it->second.end; ++i) {
            const Triangle& tri = triangles_[members_[i]];
            if (auto height = heightIn(tri, x, z)) visit(Surface{*height, tri.owner});
        }
    }
    /// The highest deck at (x, z) lower than `below`, if any.
    std::optional<float> highestBelow(float x, float z, float below) const;

private:
    static std::int32_t cellOf(float v) { return static_cast<std::int32_t>(std::floor(v / cellSize)); }
    static std::uint64_t key(std::int32_t ix, std::int32_t iz) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(ix)) << 32) | static_cast<std::uint32_t>(iz);
    }
    /// The height of `tri` over (x, z) if its plan holds the point.
    static std::optional<float> heightIn(const Triangle& tri, float x, float z);

    struct Range {
        std::uint32_t first = 0, end = 0;
    };

    std::vector<Triangle> triangles_;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> pending_;
    std::vector<std::uint32_t> members_;
    std::unordered_map<std::uint64_t, Range> cells_;
};

}  // namespace freerun
