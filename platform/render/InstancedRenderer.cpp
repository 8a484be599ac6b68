/*
 * Holds shared batches of mesh copies and sorts them by ground position into clusters for culling.
 * Bounds come first: `fitBounds` must have run on each batch before `setBatches`, which groups by
 * those boxes and does not compute them. Being enabled or disabled only joins or leaves the
 * engine's active list; batches and clusters stay.
 */
#include "platform/render/InstancedRenderer.h"

#include <cmath>
#include <map>
#include <utility>

#include "platform/core/ActiveComponents.h"

namespace freerun {

const FieldTable& InstancedRenderer::fields() {
    static const FieldTable table = FieldTable::of<InstancedRenderer>("InstancedRenderer", [](auto&) {});
    return table;
}

void InstancedRenderer::onEnabled() { ActiveComponents<InstancedRenderer>::of(engine()).join(*this); }

void InstancedRenderer::onDisabled() { ActiveComponents<InstancedRenderer>::of(engine()).leave(*this); }

void InstancedRenderer::setBatches(std::shared_ptr<const std::vector<Batch>> batches) {
    batches_ = std::move(batches);
    clusters_.clear();
    std::map<std::pair<long, long>, std::size_t> clusterAt;
    for (std::uint32_t i = 0; i < this->batches().size(); ++i) {
        const Batch& batch = this->batches()[i];
        // A skipped batch still uses up its index, so the numbers kept in clusters remain valid
        // positions in `batches()`.
        if (!batch.mesh || batch.instances.empty() || batch.bounds.empty()) continue;
        const Vec3 middle = (batch.bounds.min + batch.bounds.max) * 0.5f;
        // Floor keeps the squares even across zero: x = -10 falls in square -1 and x = 10 in
        // square 0, where truncation would put both in 0.
        const std::pair<long, long> square{std::lround(std::floor(middle.x / clusterSize)),
                                           std::lround(std::floor(middle.z / clusterSize))};
        // The size is the index the new cluster will get if the square is new; otherwise the
        // existing entry is kept.
        auto [at, made] = clusterAt.try_emplace(square, clusters_.size());
        if (made) clusters_.emplace_back();
        Cluster& cluster = clusters_[at->second];
        cluster.bounds.grow(batch.bounds.min);
        cluster.bounds.grow(batch.bounds.max);
        cluster.batches.push_back(i);
    }
}

const std::vector<InstancedRenderer::Batch>& InstancedRenderer::batches() const {
    static const std::vector<Batch> none;
    return batches_ ? *batches_ : none;
}

void InstancedRenderer::fitBounds(Batch& batch) {
    batch.bounds = {};
    if (!batch.mesh) return;
    const MeshBounds box = batch.mesh->box();
    if (box.empty()) return;
    for (const MeshInstance& instance : batch.instances) {
        Vec3 min, max;
        instance.bounds(box.min, box.max, min, max);
        batch.bounds.grow(min);
        batch.bounds.grow(max);
    }
}

}  // namespace freerun
