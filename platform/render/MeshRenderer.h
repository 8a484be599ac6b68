#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Vec3.h"
#include "platform/render/Mesh.h"

namespace freerun {

/// Draws a mesh at its object's pose while the object is active. The mesh is given in code
/// (generated geometry), never by scene files, and may be shared between renderers.
class MeshRenderer final : public Behaviour<MeshRenderer> {
public:
    static const FieldTable& fields();

    /// How much the mesh's own light (Mesh::emission) shows: at 1 it glows as lamps do, only as
    /// the daylight fades; above 1 the part over 1 shines by day too (a brake lamp pressed); 0
    /// switches it off. Scripts may change it at any time.
    float glow = 1;
    /// Whether the mesh is drawn. A renderer hidden so stays in the engine's lists and its
    /// object in the tree, so a lamp switched on and off many times a second costs nothing but
    /// this flag; a hidden renderer counts as unseen.
    bool shown = true;

    using Bounds = MeshBounds;

    /// Replaces the mesh (null for none).
    void setMesh(std::shared_ptr<const Mesh> mesh);
    /// Draws the mesh scaled by `scale`, then moved by `offset`, in the object's own axes, its
    /// vertex colours multiplied by `tint`: one mesh serves boxes of every size and colour.
    void setPlacement(Vec3 offset, Vec3 scale, Color tint);
    Vec3 meshOffset() const { return offset_; }
    Vec3 meshScale() const { return scale_; }
    Color tint() const { return tint_; }
    /// Paints the mesh's paint vertices (Mesh::paintVertices) in `paint` in place of their own
    /// colour; an alpha of 0 leaves them their own. Renderers of one mesh in many paints still
    /// draw together.
    void setPaint(Color paint) { paint_ = paint; }
    Color paint() const { return paint_; }
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    /// The box around the placed mesh in the object's own space.
    const Bounds& localBounds() const { return local_; }
    /// The world-axis box around the mesh placed by the object's transform; empty without a mesh.
    /// Worked out again only after the object or the mesh moved or changed, so the visibility
    /// pass and the drawing share one box a frame.
    const Bounds& worldBounds() const;

protected:
    /// Joins the engine's list of active renderers and makes sure the engine has a visibility
    /// pass, which counts this renderer unseen until it sees it.
    void onEnabled() override;
    /// Leaves the list of active renderers.
    void onDisabled() override;

private:
    friend class VisibilitySystem;
    /// What the visibility pass knows of this renderer: whether its last look saw it, the pass
    /// that last looked, and whether it stands on the pass's list of seen renderers.
    struct Sighting {
        bool seen = false;
        bool listed = false;
        std::uint64_t lookedAt = 0;
    };

    void fit();

    std::shared_ptr<const Mesh> mesh_;
    Bounds local_;
    Vec3 offset_{}, scale_{1, 1, 1};
    Color tint_{1, 1, 1, 1};
    Color paint_{1, 1, 1, 0};
    mutable Bounds world_;
    // The transform's world version the box was worked out at; none yet.
    mutable std::uint64_t worldAt_ = noVersion;
    static constexpr std::uint64_t noVersion = ~std::uint64_t{0};
    Sighting sighting_;
};

}  // namespace freerun
