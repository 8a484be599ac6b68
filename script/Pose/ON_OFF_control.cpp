/*
 * Turns one toggle's state into two opposite active flags, at start and again each time
 * "Very_LowON" runs.
 */
#include "script/Pose/ON_OFF_control.h"

#include "platform/ui/Toggle.h"

namespace freerun {

const FieldTable& ON_OFF_control::fields() {
    static const FieldTable table = FieldTable::of<ON_OFF_control>("ON_OFF_control", [](auto& t) {
        t.field("ON", &ON_OFF_control::ON).required()
            .field("OFF", &ON_OFF_control::OFF).required()
            .field("Toggle", &ON_OFF_control::Toggle).required()
            .op("Very_LowON", &ON_OFF_control::Very_LowON);
    });
    return table;
}

void ON_OFF_control::onStart() { Very_LowON(); }

void ON_OFF_control::Very_LowON() {
    // Read once, so both marks follow the same value: true shows ON and hides OFF.
    bool on = Toggle->isOn;
    ON->setActive(on);
    OFF->setActive(!on);
}

}  // namespace freerun
