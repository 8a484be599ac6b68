#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/ActiveComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Lifecycle.h"
#include "platform/render/InstancedRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PlacedRenderers.h"

namespace freerun {

DrawList::Group& DrawList::groupFor(const std::shared_ptr<const Mesh>& mesh, bool mirrored) {
    auto& index = index_[mirrored ? 1 : 0];
    auto [it, made] = index.try_emplace(mesh.get(), groups_.size());
    if (made) groups_.push_back({mesh, mirrored, {}});
    Group& group = groups_[it->second];
    // A mesh freed and another made at its address starts a group of its own.
    if (group.mesh != mesh) {
        it->second = groups_.size();
        groups_.push_back({mesh, mirrored, {}});
        return groups_.back();
    }
    return group;
}

namespace {

/// The mesh of the chain from `mesh` that stands for it at `distance`.
const std::shared_ptr<const Mesh>& asSeenFrom(const std::shared_ptr<const Mesh>& mesh, float distance) {
    const std::shared_ptr<const Mesh>* chosen = &mesh;
    while ((*chosen)->coarser && distance >= (*chosen)->coarserFrom) chosen = &(*chosen)->coarser;
    return *chosen;
}

/// How far `eye` is from the nearest point of the box `min`..`max` (0 inside it).
float distanceToBox(Vec3 eye, Vec3 min, Vec3 max) {
    const Vec3 nearest{std::clamp(eye.x, min.x, max.x), std::clamp(eye.y, min.y, max.y), std::clamp(eye.z, min.z, max.z)};
    return (nearest - eye).magnitude();
}

}  // namespace

DrawList::Detail DrawList::Detail::forView(Vec3 eye, float fieldOfView, float renderScale) {
    const float halfAngle = std::clamp(fieldOfView, 1.0f, 179.0f) * std::numbers::pi_v<float> / 360;
    return {eye, std::tan(halfAngle) / std::tan(std::numbers::pi_v<float> / 6) / std::clamp(renderScale, 0.01f, 1.0f)};
}

void DrawList::gather(Engine& engine, PlacedRenderers& placed, const Frustum& view, bool castersOnly, const Detail& detail) {
    for (Group& group : groups_) {
        group.instances.clear();
        group.nearest = std::numeric_limits<float>::infinity();
    }
    const std::vector<PlacedRenderers::Entry>& entries = placed.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PlacedRenderers::Entry& entry = entries[i];
        if (castersOnly && !entry.casts) continue;
        const MeshRenderer::Bounds& bounds = entry.bounds;
        if (!view.overlapsBox(bounds.min, bounds.max)) continue;
        const float distance = ((bounds.min + bounds.max) * 0.5f - detail.eye).magnitude() * detail.distanceScale;
        const std::shared_ptr<const Mesh>& shown = asSeenFrom(entry.renderer->mesh(), distance);
        if (shown->indices.empty()) continue;
        const MeshInstance& instance = placed.instance(i);
        Group& group = groupFor(shown, instance.mirrors());
        group.instances.push_back(instance);
        group.nearest = std::min(group.nearest, distanceToBox(detail.eye, bounds.min, bounds.max));
    }
    visibleBatches_.clear();
    for (const InstancedRenderer* renderer : ActiveComponents<InstancedRenderer>::of(engine).inOrder()) {
        if (Lifecycle::isDestroyed(*renderer)) continue;
        for (const InstancedRenderer::Cluster& cluster : renderer->clusters()) {
            if (!view.overlapsBox(cluster.bounds.min, cluster.bounds.max)) continue;
            for (std::uint32_t index : cluster.batches) {
                const InstancedRenderer::Batch& batch = renderer->batches()[index];
                if (castersOnly && (!batch.castsShadows || !batch.mesh->castsShadows)) continue;
                if (!view.overlapsBox(batch.bounds.min, batch.bounds.max)) continue;
                visibleBatches_.push_back({distanceToBox(detail.eye, batch.bounds.min, batch.bounds.max), &batch});
            }
        }
    }
    // Nearest first, as within each group below: what stands in front is drawn before what it
    // hides, so the hidden pixels fail the depth test before they are shaded.
    std::sort(visibleBatches_.begin(), visibleBatches_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [nearest, batch] : visibleBatches_) {
        // A batch spans a block or more: it goes coarser only once even its nearest copy may.
        const std::shared_ptr<const Mesh>& shown = asSeenFrom(batch->mesh, nearest * detail.distanceScale);
        if (shown->indices.empty()) continue;
        // A batch's copies are all turned one way round, as the city lays them.
        Group& group = groupFor(shown, batch->instances.front().mirrors());
        group.instances.insert(group.instances.end(), batch->instances.begin(), batch->instances.end());
        group.nearest = std::min(group.nearest, nearest);
    }
    // Groups that stayed empty are dropped, and with them the meshes they held.
    std::erase_if(groups_, [](const Group& g) { return g.instances.empty(); });
    std::sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) { return a.nearest < b.nearest; });
    for (auto& index : index_) index.clear();
    for (std::size_t i = 0; i < groups_.size(); ++i) index_[groups_[i].mirrored ? 1 : 0][groups_[i].mesh.get()] = i;
}

std::size_t DrawList::instanceCount() const {
    std::size_t n = 0;
    for (const Group& group : groups_) n += group.instances.size();
    return n;
}

}  // namespace freerun
