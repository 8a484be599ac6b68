#include "platform/render/Camera.h"

#include "platform/core/ContentLimits.h"

namespace freerun {

const FieldTable& Camera::fields() {
    static const FieldTable table = FieldTable::of<Camera>("Camera", [](auto& t) {
        t.field("fieldOfView", &Camera::fieldOfView).range(1, 179)
            .field("nearClipPlane", &Camera::nearClipPlane).range(0.001, 1000)
            .field("farClipPlane", &Camera::farClipPlane).range(0.01, 2 * limits::worldExtent);
    });
    return table;
}

Camera* Camera::main(const Engine& engine) {
    for (Camera* camera : engine.findAll<Camera>())
        if (camera->isActiveAndEnabled() && camera->gameObject().tag() == "MainCamera") return camera;
    return nullptr;
}

}  // namespace freerun
