#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"

namespace freerun {

/// A directional light: it shines along its object's forward axis while the object is active,
/// and adds its ambient colour to the whole scene.
class Light final : public Behaviour<Light> {
public:
    static const FieldTable& fields();

    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1;
    Color ambient{0.2f, 0.2f, 0.25f, 1};

protected:
    /// Join and leave the engine's list of active lights.
    void onEnabled() override;
    void onDisabled() override;
};

}  // namespace freerun
