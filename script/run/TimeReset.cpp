/*
 * Sets the engine's time scale to 1 when the component is created.
 */
#include "script/run/TimeReset.h"

namespace freerun {

const FieldTable& TimeReset::fields() {
    static const FieldTable table = FieldTable::of<TimeReset>("TimeReset", [](auto&) {});
    return table;
}

void TimeReset::onCreated() { engine().time().setTimeScale(1); }

}  // namespace freerun
