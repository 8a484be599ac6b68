#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"

namespace freerun {

/// Street lamps stand this far apart along a road, at whole multiples of its s; the renderer lays
/// their pools of light on the decks at the same spacing along each vertex's road coordinates.
inline constexpr float roadLampSpacing = 50;

/// Triangles for the renderer: one position, normal and colour per vertex, and three vertex
/// indices a, b, c per triangle, ordered so that (b − a) × (c − a) points the way its normals
/// face. In the game's left-handed world (x right, y up, z forward) a front face runs clockwise.
struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Color> colors;
    /// Where each vertex lies on the road it belongs to: s along the reference line and t across
    /// it, in metres (road decks, their marks and barriers); empty for meshes of anything else.
    std::vector<Vec2> surface;
    /// The light each vertex gives off itself (a lamp, a lit sign), added to what it reflects while
    /// its renderer glows (see MeshRenderer::glow); empty for a mesh that gives off none.
    std::vector<Color> emission;
    std::vector<std::uint32_t> indices;
    /// Laid flat on another mesh's surface (a road's marks on its deck): drawn a little nearer
    /// than its depth says, so that it shows over that surface at any distance.
    bool decal = false;
};

}  // namespace freerun
