#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Vec2.h"

namespace freerun {

/// A UI element drawn from strokes, squares and triangles that a game component puts on it (a
/// map, say), in canvas units from the centre of the element's rect, y up. What is put on stays
/// until it is cleared; it is drawn over the element's image, clipped like the element.
class Drawing final : public Behaviour<Drawing> {
public:
    static const FieldTable& fields();

    /// One filled four-cornered shape (a triangle repeats its last corner), corners in order.
    struct Shape {
        std::array<Vec2, 4> corners;
        Color color;
    };

    void clear();
    /// A straight line `width` units wide.
    void stroke(Vec2 from, Vec2 to, float width, Color color);
    /// A square `size` units across, centred on `at`.
    void dot(Vec2 at, float size, Color color);
    void triangle(Vec2 a, Vec2 b, Vec2 c, Color color);

    const std::vector<Shape>& shapes() const { return shapes_; }
    int shapeCount() const { return static_cast<int>(shapes_.size()); }
    /// Changes at every clear and is never the same for two drawings; shapes are only ever put on
    /// after the last, so the revision and the number of shapes tell what was made from them
    /// whether it still shows them.
    std::uint64_t revision() const { return revision_; }

private:
    static std::uint64_t nextRevision();

    std::vector<Shape> shapes_;
    std::uint64_t revision_ = nextRevision();
};

}  // namespace freerun
