#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

class ChaseCamera;

/// The player's choice of view: F5 goes on to the next one (chase, far chase, bonnet) and keeps
/// it in the save store as "CameraView" (0, 1 or 2) for the next run; holding Tab (or the
/// controller's right shoulder) looks back.
class CameraViews final : public Behaviour<CameraViews> {
public:
    static const FieldTable& fields();

    Ref<ChaseCamera> chase;

protected:
    void onStart() override;
    /// Per frame, so the keys answer while the game is stopped too.
    void onFrame() override;

private:
    bool f5WasDown_ = false;
};

}  // namespace freerun
