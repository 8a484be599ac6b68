#include "script/run/OtherCar/OC_Spawn.h"

#include "platform/physics/Collider.h"

namespace freerun {

const FieldTable& OC_Spawn::fields() {
    static const FieldTable table = FieldTable::of<OC_Spawn>("OC_Spawn", [](auto& t) {
        t.field("otherCar1", &OC_Spawn::otherCar1).required()
            .field("otherCar2", &OC_Spawn::otherCar2).required()
            .field("otherCar3", &OC_Spawn::otherCar3).required()
            .field("otherCar4", &OC_Spawn::otherCar4).required()
            .field("otherCar5", &OC_Spawn::otherCar5).required()
            .field("otherCar6", &OC_Spawn::otherCar6).required()
            .field("otherCar7", &OC_Spawn::otherCar7).required()
            .field("otherCar8", &OC_Spawn::otherCar8).required();
    });
    return table;
}

// A car that is on already stays as it is, its cart where it was.
void OC_Spawn::onTriggerEnter(Collider& other) {
    if (other.gameObject().tag() != "OC_Spawn") return;
    for (auto car : {&OC_Spawn::otherCar1, &OC_Spawn::otherCar2, &OC_Spawn::otherCar3, &OC_Spawn::otherCar4,
                     &OC_Spawn::otherCar5, &OC_Spawn::otherCar6, &OC_Spawn::otherCar7, &OC_Spawn::otherCar8})
        (this->*car)->setActive(true);
}

}  // namespace freerun
