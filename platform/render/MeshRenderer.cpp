#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/ActiveComponents.h"
#include "platform/render/VisibilitySystem.h"

namespace freerun {

const FieldTable& MeshRenderer::fields() {
    static const FieldTable table = FieldTable::of<MeshRenderer>("MeshRenderer", [](auto& t) {
        t.field("glow", &MeshRenderer::glow).range(0, 100).field("shown", &MeshRenderer::shown);
    });
    return table;
}

void MeshRenderer::onEnabled() {
    ActiveComponents<MeshRenderer>::of(engine()).join(*this);
    engine().system<VisibilitySystem>().startUnseen(*this);
}

void MeshRenderer::onDisabled() { ActiveComponents<MeshRenderer>::of(engine()).leave(*this); }

void MeshRenderer::setMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    fit();
}

void MeshRenderer::setPlacement(Vec3 offset, Vec3 scale, Color tint) {
    offset_ = offset;
    scale_ = scale;
    tint_ = tint;
    fit();
}

void MeshRenderer::fit() {
    local_ = {};
    worldAt_ = noVersion;
    if (!mesh_) return;
    const MeshBounds box = mesh_->box();
    if (box.empty()) return;
    // Placing is scaling and moving along each axis, so the placed box's corners are the placed
    // corners of the mesh's box.
    local_.grow(offset_ + Vec3::scale(box.min, scale_));
    local_.grow(offset_ + Vec3::scale(box.max, scale_));
}

const MeshRenderer::Bounds& MeshRenderer::worldBounds() const {
    const Transform& placed = transform();
    if (worldAt_ == placed.worldVersion()) return world_;
    worldAt_ = placed.worldVersion();
    world_ = {};
    // The eight corners of the local box bound the placed mesh; rotation can only loosen the fit.
    if (!local_.empty())
        for (int corner = 0; corner < 8; ++corner) {
            Vec3 p{corner & 1 ? local_.max.x : local_.min.x, corner & 2 ? local_.max.y : local_.min.y,
                   corner & 4 ? local_.max.z : local_.min.z};
            world_.grow(placed.transformPoint(p));
        }
    return world_;
}

}  // namespace freerun
