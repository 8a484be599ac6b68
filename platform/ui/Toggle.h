#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/EventBinding.h"

namespace freerun {

/// An on/off switch the player flips; components read `isOn`.
class Toggle final : public Behaviour<Toggle> {
public:
    static const FieldTable& fields();

    bool isOn = true;
    /// Fired with 1 or 0 each time the state changes.
    Event onValueChanged;

    /// Sets the state; a change fires onValueChanged.
    void setIsOn(bool on);
};

}  // namespace freerun
