#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

class Toggle;

/// An on/off indicator: exactly one of its two marks is shown, by the state of the watched toggle.
class ON_OFF_control final : public Behaviour<ON_OFF_control> {
public:
    static const FieldTable& fields();

    /// Shown while the toggle is on.
    Ref<GameObject> ON;
    /// Shown while the toggle is off.
    Ref<GameObject> OFF;
    Ref<freerun::Toggle> Toggle;

    /// Shows the mark that matches the toggle now.
    void Very_LowON();

protected:
    void onStart() override;
};

}  // namespace freerun
