#pragma once

#include <array>

#include "platform/core/Color.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

namespace freerun {

/// One copy of a shared mesh as the renderer draws it: its placement, a colour its vertex colours
/// are multiplied by, how much it glows, a facade's window pattern and its paint. Laid out as the
/// GPU reads it, so lists of them upload as they are.
struct MeshInstance {
    /// The top three rows of the placing matrix, row by row: mesh space to world space.
    std::array<float, 12> rows{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    /// r, g, b multiply the vertex colours; a is the glow (see MeshRenderer::glow).
    Color tint{1, 1, 1, 1};
    /// Windows on the mesh's upright faces: a seed above 0 for which are lit (0: no windows), the
    /// share of them lit while the light is low, the storey height and the bay width, in metres.
    float windowSeed = 0, litShare = 0, storey = 3.5f, bay = 3;
    /// With a of 1, r, g, b are the colour of the mesh's paint vertices (Mesh::paintVertices) in
    /// place of their own, before the tint; with a of 0 they keep their own. Copies of one mesh in
    /// many paints are drawn together.
    Color paint{1, 1, 1, 0};

    /// Scaled by `scale`, turned by `rotation`, moved to `position`.
    static MeshInstance placed(Vec3 position, Quat rotation, Vec3 scale);
    /// The world-axis box around the mesh space box `min`..`max` placed by this instance.
    void bounds(Vec3 min, Vec3 max, Vec3& outMin, Vec3& outMax) const;
    /// Whether the placement mirrors (turns front faces round).
    bool mirrors() const;
};

static_assert(sizeof(MeshInstance) == 24 * sizeof(float), "instances upload as 24 floats each");

}  // namespace freerun
