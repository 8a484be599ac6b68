/*
 * Shows and hides a help panel on each new press of F1. onStart hides the panel and notes whether
 * F1 is already held, so a key carried over from the last screen does not open it.
 */
#include "script/Menu/HelpOverlay.h"

#include "platform/core/Engine.h"

namespace freerun {

const FieldTable& HelpOverlay::fields() {
    static const FieldTable table = FieldTable::of<HelpOverlay>("HelpOverlay", [](auto& t) {
        t.field("panel", &HelpOverlay::panel).required().op("Toggle", &HelpOverlay::Toggle);
    });
    return table;
}

void HelpOverlay::onStart() {
    panel->setActive(false);
    f1WasDown_ = engine().keyboard().held("F1");
}

void HelpOverlay::Toggle() { panel->setActive(!panel->activeSelf()); }

void HelpOverlay::onFrame() {
    const bool f1 = engine().keyboard().held("F1");
    if (f1 && !f1WasDown_) Toggle();
    f1WasDown_ = f1;
}

}  // namespace freerun
