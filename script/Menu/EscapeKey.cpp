/*
 * Turns a fresh press of Esc, or the loss of window focus, into a click on a menu button. onFrame
 * compares key and focus with their values from the frame before, so holding the key clicks once.
 */
#include "script/Menu/EscapeKey.h"

#include "platform/core/Engine.h"
#include "platform/ui/PointerInput.h"

namespace freerun {

const FieldTable& EscapeKey::fields() {
    static const FieldTable table = FieldTable::of<EscapeKey>("EscapeKey", [](auto& t) {
        t.field("openButton", &EscapeKey::openButton).required()
            .field("closeButton", &EscapeKey::closeButton)
            .field("openWhile", &EscapeKey::openWhile)
            .field("openOnFocusLoss", &EscapeKey::openOnFocusLoss);
    });
    return table;
}

// A key held as the scene opens (the Esc that left the last screen) is not a new press.
void EscapeKey::onStart() {
    escapeWasDown_ = engine().keyboard().held("Escape");
    wasFocused_ = engine().screen().focused;
}

void EscapeKey::onFrame() {
    const bool escapeDown = engine().keyboard().held("Escape");
    const bool focused = engine().screen().focused;
    const bool pressed = escapeDown && !escapeWasDown_;
    const bool focusLost = wasFocused_ && !focused;
    // Both memories are brought up to date before any click, whichever branch follows.
    escapeWasDown_ = escapeDown;
    wasFocused_ = focused;

    if (pressed) {
        click(menuOpen() && closeButton ? closeButton.get() : openButton.get());
    } else if (focusLost && openOnFocusLoss && !menuOpen()) {
        click(openButton.get());
    }
}

// An unset openWhile counts as a closed menu, which sends Esc to openButton.
bool EscapeKey::menuOpen() const { return openWhile && openWhile->activeInHierarchy(); }

void EscapeKey::click(GameObject* button) {
    if (button) button->engine().system<PointerInput>().clickObject(*button);
}

}  // namespace freerun
