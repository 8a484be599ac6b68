#pragma once

#include "script/Scene Change/SceneLoadingScreen.h"

namespace freerun {

/// The loading screen on the way to the title scene.
class LoadTitle final : public Behaviour<LoadTitle, SceneLoadingScreen> {
public:
    static const FieldTable& fields();

protected:
    const char* targetScene() const override { return "Title"; }
};

}  // namespace freerun
