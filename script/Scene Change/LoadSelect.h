#pragma once

#include "script/Scene Change/SceneLoadingScreen.h"

namespace freerun {

/// The loading screen on the way to the selection scene.
class LoadSelect final : public Behaviour<LoadSelect, SceneLoadingScreen> {
public:
    static const FieldTable& fields();

protected:
    const char* targetScene() const override { return "Select"; }
};

}  // namespace freerun
