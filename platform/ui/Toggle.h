#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/EventBinding.h"
#include "platform/core/Ref.h"

namespace freerun {

class ToggleGroup;

/// An on/off switch the player flips; components read `isOn`. In a group, it is one of a choice.
class Toggle final : public Behaviour<Toggle> {
public:
    static const FieldTable& fields();

    bool isOn = true;
    /// The choice this toggle is one of, or none.
    Ref<ToggleGroup> group;
    /// Fired with 1 or 0 each time the state changes.
    Event onValueChanged;
    /// Fired each time the toggle is switched on, after onValueChanged: the tabs of a tab bar
    /// act when chosen, not when another tab takes their place.
    Event onTurnedOn;

    /// Sets the state; a change fires onValueChanged. Switching on in a group switches the others
    /// off first; switching off is refused where the group keeps its choice.
    void setIsOn(bool on);
    /// Sets the state, firing nothing: for a component that shows its own state on the toggle.
    void setIsOnWithoutNotify(bool on) { isOn = on; }

private:
    friend class ToggleGroup;
    /// Another toggle of the group was chosen.
    void switchOff();
};

}  // namespace freerun
