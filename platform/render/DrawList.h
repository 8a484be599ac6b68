#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Vec3.h"
#include "platform/render/Frustum.h"
#include "platform/render/InstancedRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshInstance.h"

namespace freerun {

class Engine;
class PlacedRenderers;

/// What one view of the world draws: the copies of each mesh that the view may see, gathered from
/// the frame's placed mesh renderers (at their drawn poses) and every InstancedRenderer batch, so that every mesh
/// is drawn once however many objects share it. Kept from frame to frame so its lists keep their
/// room. Pure CPU work; the renderer uploads and draws it.
class DrawList {
public:
    /// The copies of one mesh, all turned the same way round.
    struct Group {
        std::shared_ptr<const Mesh> mesh;
        /// Whether these copies mirror, so their front faces run the other way.
        bool mirrored = false;
        std::vector<MeshInstance> instances;
        /// How far the nearest copy's box is from the view's eye.
        float nearest = std::numeric_limits<float>::infinity();
    };

    /// How finely a view draws: a renderer's distance from `eye` (a batch's: from the nearest point
    /// of its box) times `distanceScale` is the distance its mesh's coarser chain is read at
    /// (Mesh::coarserFrom); a mesh without triangles there is not drawn. 1 for a view 60° high;
    /// a narrower one, which shows far things larger, scales by less, and one drawn at fewer
    /// pixels, which shows them smaller, by more (see forView).
    struct Detail {
        Vec3 eye;
        float distanceScale = 1;
        /// For a view from `eye` `fieldOfView` degrees high, drawn at `renderScale` of its
        /// picture's size (see Camera::renderScale).
        static Detail forView(Vec3 eye, float fieldOfView, float renderScale = 1);
    };

    /// Gathers what `view` may see of this frame's `placed` renderers and the engine's instanced
    /// batches, each mesh as finely as `detail` says. For a shadow map, `castersOnly` leaves out
    /// what casts no shadow (decals, and meshes and batches that say so). A renderer's paint goes
    /// with its copy (MeshInstance::paint), so renderers of one mesh share a group in any paint.
    void gather(Engine& engine, PlacedRenderers& placed, const Frustum& view, bool castersOnly, const Detail& detail);

    /// The groups with at least one copy, the one whose nearest copy is nearest first.
    const std::vector<Group>& groups() const { return groups_; }
    std::size_t instanceCount() const;

private:
    Group& groupFor(const std::shared_ptr<const Mesh>& mesh, bool mirrored);

    std::vector<Group> groups_;
    /// The batches the view may see, with their distances, kept for their room.
    std::vector<std::pair<float, const InstancedRenderer::Batch*>> visibleBatches_;
    std::unordered_map<const Mesh*, std::size_t> index_[2];
};

}  // namespace freerun
