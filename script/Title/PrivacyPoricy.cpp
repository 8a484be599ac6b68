/*
 * Switches one panel object on and off through two operations, and uses the same hiding path at
 * start, so the panel's authored state does not matter.
 */
#include "script/Title/PrivacyPoricy.h"

namespace freerun {

const FieldTable& PrivacyPoricy::fields() {
    static const FieldTable table = FieldTable::of<PrivacyPoricy>("PrivacyPoricy", [](auto& t) {
        t.field("Panel", &PrivacyPoricy::Panel).required()
            .op("ON", &PrivacyPoricy::ON)
            .op("OFF", &PrivacyPoricy::OFF);
    });
    return table;
}

void PrivacyPoricy::onStart() { OFF(); }

void PrivacyPoricy::ON() { Panel->setActive(true); }

void PrivacyPoricy::OFF() { Panel->setActive(false); }

}  // namespace freerun
