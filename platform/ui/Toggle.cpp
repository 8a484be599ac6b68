#include "platform/ui/Toggle.h"

namespace freerun {

const FieldTable& Toggle::fields() {
    static const FieldTable table = FieldTable::of<Toggle>("Toggle", [](auto& t) {
        t.field("isOn", &Toggle::isOn).field("onValueChanged", &Toggle::onValueChanged);
    });
    return table;
}

void Toggle::setIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    onValueChanged.fire(on ? 1.0f : 0.0f);
}

}  // namespace freerun
