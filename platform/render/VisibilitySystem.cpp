#include "platform/render/VisibilitySystem.h"

#include <vector>

#include "platform/core/ActiveComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Lifecycle.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/MeshRenderer.h"

namespace freerun {

VisibilitySystem::VisibilitySystem(Engine& engine) : engine_(engine) {}

void VisibilitySystem::startUnseen(const MeshRenderer& renderer) { seen_.erase(&renderer); }

bool VisibilitySystem::seen(const MeshRenderer& renderer) const {
    auto it = seen_.find(&renderer);
    return it != seen_.end() && it->second.get() == &renderer;
}

void VisibilitySystem::updateVisibility() {
    const Project& project = engine_.project();
    const float aspect = project.canvasHeight > 0
                             ? static_cast<float>(project.canvasWidth) / static_cast<float>(project.canvasHeight)
                             : 1.0f;
    std::vector<Frustum> views;
    for (Camera* camera : ActiveComponents<Camera>::of(engine_).inOrder()) {
        if (Lifecycle::isDestroyed(*camera)) continue;
        const Transform& eye = camera->transform();
        views.emplace_back(eye.position(), eye.rotation(), camera->fieldOfView, aspect, camera->nearClipPlane,
                           camera->farClipPlane);
    }

    std::unordered_map<const MeshRenderer*, Ref<MeshRenderer>> now;
    std::vector<Ref<MeshRenderer>> appeared, vanished;
    for (MeshRenderer* renderer : ActiveComponents<MeshRenderer>::of(engine_).inOrder()) {
        if (Lifecycle::isDestroyed(*renderer)) continue;
        const MeshRenderer::Bounds& box = renderer->worldBounds();
        if (box.empty()) continue;
        bool inView = false;
        for (const Frustum& view : views)
            if ((inView = view.overlapsBox(box.min, box.max))) break;
        if (!inView) continue;
        now.emplace(renderer, renderer);
        if (!seen(*renderer)) appeared.emplace_back(renderer);
    }
    for (auto& [address, ref] : seen_)
        if (MeshRenderer* renderer = ref.get(); renderer == address && !now.contains(address))
            vanished.push_back(ref);
    seen_ = std::move(now);

    // The hooks may switch objects off or destroy them; each delivery checks its renderer anew.
    for (auto& ref : vanished)
        if (MeshRenderer* renderer = ref.get()) Lifecycle::visibility(renderer->gameObject(), false);
    for (auto& ref : appeared)
        if (MeshRenderer* renderer = ref.get()) Lifecycle::visibility(renderer->gameObject(), true);
}

}  // namespace freerun
