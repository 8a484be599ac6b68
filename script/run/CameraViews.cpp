/*
 * Turns key states into camera settings: one key steps the view on a fresh press and saves it,
 * another holds the backward look for as long as it is down.
 */
#include "script/run/CameraViews.h"

#include "platform/core/Engine.h"
#include "platform/render/ChaseCamera.h"

namespace freerun {

namespace {
// Bounds the saved value, so it has to match the number of views.
constexpr int viewCount = 3;
}

const FieldTable& CameraViews::fields() {
    static const FieldTable table = FieldTable::of<CameraViews>("CameraViews", [](auto& t) {
        t.field("chase", &CameraViews::chase).required();
    });
    return table;
}

void CameraViews::onStart() {
    const int saved = engine().store().loadInt("CameraView", 0);
    if (saved >= 0 && saved < viewCount) chase->view = static_cast<ChaseCamera::View>(saved);
    // A key already down at start does not count as a press.
    f5WasDown_ = engine().keyboard().held("F5");
}

void CameraViews::onFrame() {
    const Keyboard& keys = engine().keyboard();
    const bool f5 = keys.held("F5");
    if (f5 && !f5WasDown_) {
        chase->nextView();
        engine().store().saveInt("CameraView", static_cast<int>(chase->view));
    }
    f5WasDown_ = f5;
    chase->lookBack = keys.held("Tab");
}

}  // namespace freerun
