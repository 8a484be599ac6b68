/*
 * Passes a pointer's press and release on to bound events, keeping no held state and not reading
 * `interactable`, so the caller decides which pointers reach it.
 */
#include "platform/ui/Button.h"

namespace freerun {

const FieldTable& Button::fields() {
    static const FieldTable table = FieldTable::of<Button>("Button", [](auto& t) {
        t.field("interactable", &Button::interactable)
            .field("onPress", &Button::onPress)
            .field("onRelease", &Button::onRelease)
            .field("onClick", &Button::onClick);
    });
    return table;
}

void Button::press() { onPress.fire(); }

void Button::release(bool inside) {
    onRelease.fire();
    if (inside) onClick.fire();
}

}  // namespace freerun
