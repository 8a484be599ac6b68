#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

/// The title camera's timer: two timed hooks on scaled time, which carry no movement of their
/// own; the camera's motion is authored.
class CameraChange final : public Behaviour<CameraChange> {
public:
    static const FieldTable& fields();

    /// Seconds before CameraStart runs.
    float StartTime = 0;
    /// Seconds before CameraReturn runs.
    float ReturnTime = 0;
    float forwardX = 0;
    float forwardY = 0;

protected:
    void onStart() override;

private:
    void CameraStart();
    void CameraReturn();
};

}  // namespace freerun
