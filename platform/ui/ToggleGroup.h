#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

class Toggle;

/// Makes the toggles that name it one choice: switching one on switches the others off, each
/// firing its own change before the chosen one fires. While the group is active and enabled and
/// switching off is not allowed, the toggle that is on stays on until another is chosen.
class ToggleGroup final : public Behaviour<ToggleGroup> {
public:
    static const FieldTable& fields();

    bool allowSwitchOff = false;

    /// `chosen` was just switched on: every other member that is on goes off.
    void switchOthersOff(const Toggle& chosen);
};

}  // namespace freerun
