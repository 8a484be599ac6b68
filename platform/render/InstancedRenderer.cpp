#include "platform/render/InstancedRenderer.h"

#include <algorithm>

#include "platform/core/ActiveComponents.h"

namespace freerun {

const FieldTable& InstancedRenderer::fields() {
    static const FieldTable table = FieldTable::of<InstancedRenderer>("InstancedRenderer", [](auto&) {});
    return table;
}

void InstancedRenderer::onEnabled() { ActiveComponents<InstancedRenderer>::of(engine()).join(*this); }

void InstancedRenderer::onDisabled() { ActiveComponents<InstancedRenderer>::of(engine()).leave(*this); }

const std::vector<InstancedRenderer::Batch>& InstancedRenderer::batches() const {
    static const std::vector<Batch> none;
    return batches_ ? *batches_ : none;
}

void InstancedRenderer::fitBounds(Batch& batch) {
    batch.bounds = {};
    if (!batch.mesh || batch.mesh->positions.empty()) return;
    Vec3 lo = batch.mesh->positions.front(), hi = lo;
    for (Vec3 p : batch.mesh->positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    MeshRenderer::Bounds& b = batch.bounds;
    for (const MeshInstance& instance : batch.instances) {
        Vec3 min, max;
        instance.bounds(lo, hi, min, max);
        if (b.empty()) {
            b.min = min;
            b.max = max;
            continue;
        }
        b.min = {std::min(b.min.x, min.x), std::min(b.min.y, min.y), std::min(b.min.z, min.z)};
        b.max = {std::max(b.max.x, max.x), std::max(b.max.y, max.y), std::max(b.max.z, max.z)};
    }
}

}  // namespace freerun
