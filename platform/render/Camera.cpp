/*
 * Keeps enabled cameras in the engine's active list and picks the main one from it. The choice is
 * not cached: each call to main() walks the list again, so a changed tag counts at the next call.
 */
#include "platform/render/Camera.h"

#include "platform/core/ActiveComponents.h"
#include "platform/core/ContentLimits.h"
#include "platform/core/Lifecycle.h"

namespace freerun {

const FieldTable& Camera::fields() {
    static const FieldTable table = FieldTable::of<Camera>("Camera", [](auto& t) {
        t.field("fieldOfView", &Camera::fieldOfView).range(1, 179)
            .field("nearClipPlane", &Camera::nearClipPlane).range(0.001, 1000)
            .field("farClipPlane", &Camera::farClipPlane).range(0.01, 2 * limits::worldExtent)
            .field("renderScale", &Camera::renderScale).range(0.1, 1)
            .field("shadowMapSize", &Camera::shadowMapSize).range(0, 8192);
    });
    return table;
}

Camera* Camera::main(Engine& engine) {
    // A destroyed camera is passed over even if still listed. When two cameras carry the tag, the
    // earlier in order wins.
    for (Camera* camera : ActiveComponents<Camera>::of(engine).inOrder())
        if (!Lifecycle::isDestroyed(*camera) && camera->gameObject().tag() == "MainCamera") return camera;
    return nullptr;
}

void Camera::onEnabled() { ActiveComponents<Camera>::of(engine()).join(*this); }

void Camera::onDisabled() { ActiveComponents<Camera>::of(engine()).leave(*this); }

}  // namespace freerun
