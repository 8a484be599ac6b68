/*
 * Tests the active renderers' boxes against the views of the active cameras and reports the
 * changes. A pass builds the views, compares each renderer with its stored sighting, sweeps
 * seenList_ for seen renderers the loop did not reach, and then tells the objects concerned.
 */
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

void VisibilitySystem::startUnseen(MeshRenderer& renderer) {
    // Still listed, it is dropped from the list at the next pass unless that pass sees it.
    renderer.sighting_.seen = false;
}

bool VisibilitySystem::seen(const MeshRenderer& renderer) const { return renderer.sighting_.seen; }

void VisibilitySystem::updateVisibility() {
    const Project& project = engine_.project();
    // The view's shape comes from the project's canvas and not from a window, which need not
    // exist. A canvas without height counts as square.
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

    // A fresh number for each pass marks the renderers it visits, so the sweep can pick out the
    // others without resetting any flags.
    ++pass_;
    // Gathered now and delivered at the end, when flags and list are settled, so the hooks cannot
    // disturb the loops.
    std::vector<Ref<MeshRenderer>> appeared, vanished;
    for (MeshRenderer* renderer : ActiveComponents<MeshRenderer>::of(engine_).inOrder()) {
        if (Lifecycle::isDestroyed(*renderer)) continue;
        MeshRenderer::Sighting& sighting = renderer->sighting_;
        sighting.lookedAt = pass_;
        bool inView = false;
        // A hidden renderer, or one with an empty box, stays out of view, so hiding a seen one
        // makes it vanish.
        if (renderer->shown) {
            const MeshRenderer::Bounds& box = renderer->worldBounds();
            if (!box.empty())
                for (const Frustum& view : views)
                    if ((inView = view.overlapsBox(box.min, box.max))) break;
        }
        if (inView == sighting.seen) continue;
        sighting.seen = inView;
        (inView ? appeared : vanished).emplace_back(renderer);
        // A renderer reset by startUnseen can be seen again while still in the list; this check
        // keeps it from being entered twice.
        if (inView && !sighting.listed) {
            sighting.listed = true;
            seenList_.emplace_back(renderer);
        }
    }
    // What this pass did not look at (switched off, destroyed) and was seen has vanished.
    std::erase_if(seenList_, [&](const Ref<MeshRenderer>& ref) {
        MeshRenderer* renderer = ref.get();
        // With the renderer gone there is nobody to tell, so the entry is just dropped.
        if (!renderer) return true;
        MeshRenderer::Sighting& sighting = renderer->sighting_;
        // Renderers the loop found out of view have seen cleared already, so they are not reported
        // a second time here.
        if (sighting.seen && sighting.lookedAt != pass_) {
            sighting.seen = false;
            vanished.push_back(ref);
        }
        if (sighting.seen) return false;
        sighting.listed = false;
        return true;
    });

    // The hooks may switch objects off or destroy them; each delivery checks its renderer anew.
    for (auto& ref : vanished)
        if (MeshRenderer* renderer = ref.get()) Lifecycle::visibility(renderer->gameObject(), false);
    for (auto& ref : appeared)
        if (MeshRenderer* renderer = ref.get()) Lifecycle::visibility(renderer->gameObject(), true);
}

}  // namespace freerun
