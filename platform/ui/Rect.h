#pragma once

#include "platform/core/Vec2.h"

namespace freerun {

/// An axis-aligned rectangle: its lower-left corner (x, y) and its size, y up.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    /// Whether `p` lies inside or on the edge.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace freerun
