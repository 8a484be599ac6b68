#include "platform/render/InstancedRenderer.h"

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
