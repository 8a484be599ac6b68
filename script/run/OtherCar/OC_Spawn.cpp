/*
 * Switches a fixed group of cars on when a suitably tagged object's collider enters; cars already
 * on are left undisturbed.
 */
#include "script/run/OtherCar/OC_Spawn.h"

#include "platform/physics/Collider.h"

namespace freerun {

const FieldTable& OC_Spawn::fields() {
    static const FieldTable table = FieldTable::of<OC_Spawn>("OC_Spawn", [](auto& t) { listCars(t); });
    return table;
}

void OC_Spawn::onTriggerEnter(Collider& other) {
    if (other.gameObject().tag() == "OC_Spawn") switchOn();
}

}  // namespace freerun
