/*
 * Changes a toggle's state and fires its events, asking its group, while that is active and
 * enabled, whether it may go off and to clear the others.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"

namespace freerun {

const FieldTable& Toggle::fields() {
    static const FieldTable table = FieldTable::of<Toggle>("Toggle", [](auto& t) {
        t.field("isOn", &Toggle::isOn)
            .field("group", &Toggle::group)
            .field("onValueChanged", &Toggle::onValueChanged)
            .field("onTurnedOn", &Toggle::onTurnedOn);
    });
    return table;
}

void Toggle::setIsOn(bool on) {
    if (on == isOn) return;
    ToggleGroup* choice = group.get();
    if (choice && !choice->isActiveAndEnabled()) choice = nullptr;
    if (!on && choice && !choice->allowSwitchOff) return;
    // Set before the others go off, so their handlers already see this one on.
    isOn = on;
    if (on && choice) choice->switchOthersOff(*this);
    onValueChanged.fire(on ? 1.0f : 0.0f);
    if (on) onTurnedOn.fire();
}

void Toggle::switchOff() {
    isOn = false;
    onValueChanged.fire(0.0f);
}

}  // namespace freerun
