#pragma once

#include "script/Scene Change/SceneLoadingScreen.h"

namespace freerun {

/// The loading screen from the run scene "FreeRun6" back to the selection scene; it asks for
/// "FreeRun6" to be closed before the load begins.
class LoadSelect2 final : public Behaviour<LoadSelect2, SceneLoadingScreen> {
public:
    static const FieldTable& fields();

protected:
    const char* targetScene() const override { return "Select"; }
    void beforeLoad() override;
};

}  // namespace freerun
