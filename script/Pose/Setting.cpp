#include "script/Pose/Setting.h"

#include "platform/render/Camera.h"

namespace freerun {

const FieldTable& Setting::fields() {
    static const FieldTable table = FieldTable::of<Setting>("Setting", [](auto& t) {
        t.state("cam", &Setting::cam)
            .field("VeryL", &Setting::VeryL)
            .field("L", &Setting::L)
            .field("M", &Setting::M)
            .field("H", &Setting::H)
            .field("VeryH", &Setting::VeryH)
            .op("VeryLow", &Setting::VeryLow)
            .op("Low", &Setting::Low)
            .op("Medium", &Setting::Medium)
            .op("High", &Setting::High)
            .op("VeryHigh", &Setting::VeryHigh);
    });
    return table;
}

// Looked up this once: a camera that becomes the main one later is not the one the levels move.
void Setting::onStart() { cam = Camera::main(engine()); }

void Setting::VeryLow() { setFarClip(VeryL); }
void Setting::Low() { setFarClip(L); }
void Setting::Medium() { setFarClip(M); }
void Setting::High() { setFarClip(H); }
void Setting::VeryHigh() { setFarClip(VeryH); }

// A scene that had no main camera when the panel started has nothing for the levels to move.
void Setting::setFarClip(float distance) {
    if (cam) cam->farClipPlane = distance;
}

}  // namespace freerun
