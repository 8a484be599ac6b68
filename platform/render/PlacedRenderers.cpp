/*
 * Collects the drawable mesh renderers of a frame and works out their drawn copies on demand.
 * gather must run first in each frame; instance then fills a slot the first time it is asked for
 * and hands back the same slot afterwards, with placed_ telling the two cases apart.
 */
#include "platform/render/PlacedRenderers.h"

#include "platform/core/ActiveComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Lifecycle.h"
#include "platform/render/Interpolation.h"

namespace freerun {

void PlacedRenderers::gather(Engine& engine, float stepShare) {
    stepShare_ = stepShare;
    entries_.clear();
    for (const MeshRenderer* renderer : ActiveComponents<MeshRenderer>::of(engine).inOrder()) {
        if (Lifecycle::isDestroyed(*renderer) || !renderer->shown || !renderer->mesh()) continue;
        const MeshRenderer::Bounds& bounds = renderer->worldBounds();
        if (bounds.empty()) continue;
        const Mesh& mesh = *renderer->mesh();
        entries_.push_back({renderer, bounds, !mesh.decal && mesh.castsShadows});
    }
    // Resizing may leave last frame's copies in the slots; clearing the flags is what makes
    // instance fill them anew.
    instances_.resize(entries_.size());
    placed_.assign(entries_.size(), false);
}

const MeshInstance& PlacedRenderers::instance(std::size_t index) {
    MeshInstance& instance = instances_[index];
    if (placed_[index]) return instance;
    placed_[index] = true;
    const MeshRenderer& renderer = *entries_[index].renderer;
    const Transform& t = renderer.transform();
    const BodyPose drawn = Interpolation::poseOf(t, stepShare_);
    const Vec3 scale = t.lossyScale();
    // The offset is scaled, then turned, then moved: (1, 0, 0) under scale 2 lands 2 units along
    // the drawn x axis.
    instance = MeshInstance::placed(drawn.position + drawn.rotation * Vec3::scale(renderer.meshOffset(), scale), drawn.rotation,
                                    Vec3::scale(renderer.meshScale(), scale));
    const Color tint = renderer.tint();
    instance.tint = {tint.r, tint.g, tint.b, renderer.glow};
    const Color paint = renderer.paint();
    if (paint.a > 0) instance.paint = {paint.r, paint.g, paint.b, 1};
    return instance;
}

}  // namespace freerun
