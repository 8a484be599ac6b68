#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshInstance.h"
#include "platform/render/MeshRenderer.h"

namespace freerun {

/// Draws many copies of a few shared meshes, placed in world space whatever its object's pose,
/// while its object is active: a generated city's buildings, lamps and ground, block by block.
/// Each batch is one block's copies of one mesh with the box around them, so the renderer culls
/// whole blocks and draws every visible copy of a mesh at once.
class InstancedRenderer final : public Behaviour<InstancedRenderer> {
public:
    static const FieldTable& fields();

    struct Batch {
        std::shared_ptr<const Mesh> mesh;
        std::vector<MeshInstance> instances;
        /// Around every copy, in world space.
        MeshRenderer::Bounds bounds;
        /// Whether the copies cast shadows (a flat ground does not need to).
        bool castsShadows = true;
    };

    /// Neighbouring batches with the box around them all, so that a view rules out a whole
    /// stretch of the city in one look.
    struct Cluster {
        MeshRenderer::Bounds bounds;
        std::vector<std::uint32_t> batches;
    };
    /// The side of the square of ground a cluster gathers its batches from, by their middles.
    static constexpr float clusterSize = 250;

    /// Replaces the batches (null for none), each with its bounds fitted (see fitBounds).
    void setBatches(std::shared_ptr<const std::vector<Batch>> batches);
    const std::vector<Batch>& batches() const;
    /// Every batch with copies, in one cluster each.
    const std::vector<Cluster>& clusters() const { return clusters_; }

    /// Works out `batch.bounds` from its mesh and copies.
    static void fitBounds(Batch& batch);

protected:
    /// Joins the engine's list of active instanced renderers.
    void onEnabled() override;
    /// Leaves that list.
    void onDisabled() override;

private:
    std::shared_ptr<const std::vector<Batch>> batches_;
    std::vector<Cluster> clusters_;
};

}  // namespace freerun
