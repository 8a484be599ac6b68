#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vec3.h"

namespace freerun {

/// Triangles for the renderer: one position, normal and colour per vertex, and three vertex
/// indices a, b, c per triangle, ordered so that (b − a) × (c − a) points the way its normals
/// face. In the game's left-handed world (x right, y up, z forward) a front face runs clockwise.
struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
};

}  // namespace freerun
