#pragma once

#include "script/Scene Change/SceneLoadingScreen.h"

namespace freerun {

/// The loading screen on the way to the run scene "FreeRun6".
class LoadRun final : public Behaviour<LoadRun, SceneLoadingScreen> {
public:
    static const FieldTable& fields();

protected:
    const char* targetScene() const override { return "FreeRun6"; }
};

}  // namespace freerun
