#include "platform/render/ChaseCamera.h"

#include <cmath>

#include "platform/render/Interpolation.h"

namespace freerun {

namespace {

GameObject* activePlayer(GameObject& object) {
    if (!object.activeSelf() || object.isDestroyed()) return nullptr;
    if (object.tag() == "Player") return &object;
    for (auto& child : object.children())
        if (GameObject* found = activePlayer(*child)) return found;
    return nullptr;
}

}  // namespace

const FieldTable& ChaseCamera::fields() {
    static const FieldTable table = FieldTable::of<ChaseCamera>("ChaseCamera", [](auto& t) {
        t.field("distance", &ChaseCamera::distance).field("height", &ChaseCamera::height).field("pitch", &ChaseCamera::pitch);
    });
    return table;
}

void ChaseCamera::onFrame() {
    if (!target_ || !target_->activeInHierarchy()) {
        target_ = nullptr;
        for (auto& scene : engine().openScenes())
            for (auto& root : scene->roots())
                if (!target_)
                    if (GameObject* found = activePlayer(*root)) target_ = found;
    }
    if (!target_) return;
    // Behind the car as it is drawn, or the camera would judder against it between steps.
    const BodyPose car = Interpolation::poseOf(target_->transform(), engine().time().stepShare());
    Vec3 ahead = car.rotation * Vec3{0, 0, 1};
    ahead.y = 0;
    ahead = ahead.normalized();
    if (ahead.magnitude() == 0) return;
    float yaw = std::atan2(ahead.x, ahead.z) * 180 / 3.14159265f;
    transform().setPosition(car.position - ahead * distance + Vec3{0, height, 0});
    transform().setEulerAngles({pitch, yaw, 0});
}

}  // namespace freerun
