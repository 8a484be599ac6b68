/*
 * Turns strokes, squares and triangles into one list of four-cornered shapes, kept in call order.
 * Adding a shape leaves the revision alone; clear() takes a new one.
 */
#include "platform/ui/Drawing.h"

#include <atomic>
#include <cmath>

namespace freerun {

const FieldTable& Drawing::fields() {
    static const FieldTable table = FieldTable::of<Drawing>("Drawing", [](auto& t) {
        t.shown("shapeCount", &Drawing::shapeCount);
    });
    return table;
}

std::uint64_t Drawing::nextRevision() {
    // Drawings are made on the loader's worker too.
    static std::atomic<std::uint64_t> revisions{0};
    // The atomic increment gives each caller its own number, even when two threads ask at once.
    return ++revisions;
}

void Drawing::clear() {
    shapes_.clear();
    revision_ = nextRevision();
}

void Drawing::stroke(Vec2 from, Vec2 to, float width, Color color) {
    const Vec2 along = to - from;
    const float length = std::sqrt(along.x * along.x + along.y * along.y);
    // A stroke without length has no direction, and the next line would divide by zero.
    if (length <= 0) return;
    // Half the width, at right angles to the stroke: (0, 0) to (10, 0) at width 4 gives (0, 2).
    const Vec2 side = Vec2{-along.y, along.x} * (width / 2 / length);
    shapes_.push_back({{from + side, to + side, to - side, from - side}, color});
}

void Drawing::dot(Vec2 at, float size, Color color) {
    const float h = size / 2;
    shapes_.push_back({{at + Vec2{-h, -h}, at + Vec2{-h, h}, at + Vec2{h, h}, at + Vec2{h, -h}}, color});
}

void Drawing::triangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
    shapes_.push_back({{a, b, c, c}, color});
}

}  // namespace freerun
