#include "script/CameraRotate/CameraChange.h"

namespace freerun {

const FieldTable& CameraChange::fields() {
    static const FieldTable table = FieldTable::of<CameraChange>("CameraChange", [](auto& t) {
        t.field("StartTime", &CameraChange::StartTime)
            .field("ReturnTime", &CameraChange::ReturnTime)
            .field("forwardX", &CameraChange::forwardX)
            .field("forwardY", &CameraChange::forwardY)
            .op("CameraStart", &CameraChange::CameraStart)
            .op("CameraReturn", &CameraChange::CameraReturn);
    });
    return table;
}

void CameraChange::onStart() {
    invoke("CameraStart", StartTime);
    invoke("CameraReturn", ReturnTime);
}

// Both hooks are kept as the points the title camera's timing hangs on; they move nothing.
void CameraChange::CameraStart() {}

void CameraChange::CameraReturn() {}

}  // namespace freerun
