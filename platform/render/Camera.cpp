#include "platform/render/Camera.h"

namespace freerun {

const FieldTable& Camera::fields() {
    static const FieldTable table = FieldTable::of<Camera>("Camera", [](auto& t) {
        t.field("fieldOfView", &Camera::fieldOfView)
            .field("nearClipPlane", &Camera::nearClipPlane)
            .field("farClipPlane", &Camera::farClipPlane);
    });
    return table;
}

Camera* Camera::main(const Engine& engine) {
    for (Camera* camera : engine.findAll<Camera>())
        if (camera->isActiveAndEnabled() && camera->gameObject().tag() == "MainCamera") return camera;
    return nullptr;
}

}  // namespace freerun
