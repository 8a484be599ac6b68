#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

/// The selection screen's start button to the run scene "FreeRun".
class SelectSceneChange final : public Behaviour<SelectSceneChange> {
public:
    static const FieldTable& fields();

    /// Loads "FreeRun" at once.
    void OnClickStartButton();
};

}  // namespace freerun
