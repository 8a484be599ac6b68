#include "script/run/OtherCar/OC_Spawn2.h"

namespace freerun {

const FieldTable& OC_Spawn2::fields() {
    static const FieldTable table = FieldTable::of<OC_Spawn2>("OC_Spawn2", [](auto& t) { listCars(t); });
    return table;
}

// Traffic cars passing through switch the cars on as well as the player does.
void OC_Spawn2::onTriggerEnter(Collider&) { switchOn(); }

}  // namespace freerun
