#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"

namespace freerun {

/// Street lamps stand this far apart along a road, at whole multiples of its s; the renderer lays
/// their pools of light on the decks at the same spacing along each vertex's road coordinates.
inline constexpr float roadLampSpacing = 50;

/// An axis-aligned box; `min` above `max` on any axis means it holds nothing.
struct MeshBounds {
    Vec3 min{1, 1, 1};
    Vec3 max{-1, -1, -1};
    bool empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    /// Widens the box to take in `p`.
    void grow(Vec3 p) {
        if (empty()) {
            min = max = p;
            return;
        }
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
};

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
    /// The vertices of its paint (a car body's painted panels), whose colour a copy's paint
    /// replaces (see MeshInstance::paint); the trim, glass and lamps keep theirs. Empty for a mesh
    /// without paint.
    std::vector<std::uint32_t> paintVertices;
    std::vector<std::uint32_t> indices;
    /// Laid flat on another mesh's surface (a road's marks on its deck): drawn a little nearer
    /// than its depth says, so that it shows over that surface at any distance.
    bool decal = false;
    /// Whether it goes into the sun's shadow map. A car's lamps do not: set on the skin of its
    /// body, they stand in the body's own shadow.
    bool castsShadows = true;
    /// The same thing in fewer triangles, drawn in this mesh's place from `coarserFrom` metres
    /// away (as a view 60° high sees it: a narrower view sees detail farther), and so on down its
    /// own `coarser`; none for a mesh drawn alike at every distance. A mesh without triangles at
    /// the end of the chain leaves the thing out from there (detail too fine to see that far).
    std::shared_ptr<const Mesh> coarser;
    float coarserFrom = 0;
    /// The box around `positions` once its maker has finished them and called fitBounds(); empty
    /// before, when a renderer taking the mesh reads the positions itself. Makers on a loader's
    /// worker fit it there, so that the renderers of a big scene start without reading every vertex.
    MeshBounds bounds;

    void fitBounds() {
        bounds = {};
        bounds = box();
    }
    /// The box around `positions`: the fitted one, or else worked out from them now.
    MeshBounds box() const {
        if (!bounds.empty()) return bounds;
        MeshBounds around;
        for (Vec3 p : positions) around.grow(p);
        return around;
    }
};

}  // namespace freerun
