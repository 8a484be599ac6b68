/*
 * Switches off the other members of a choice once one is chosen; no member list is kept, so each
 * call goes through the toggles the engine finds and asks each for its group.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/core/Engine.h"
#include "platform/ui/Toggle.h"

namespace freerun {

const FieldTable& ToggleGroup::fields() {
    static const FieldTable table = FieldTable::of<ToggleGroup>("ToggleGroup", [](auto& t) {
        t.field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    });
    return table;
}

void ToggleGroup::switchOthersOff(const Toggle& chosen) {
    for (Toggle* member : engine().findAll<Toggle>())
        if (member != &chosen && member->group.get() == this && member->isOn) member->switchOff();
}

}  // namespace freerun
