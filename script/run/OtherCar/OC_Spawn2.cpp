#include "script/run/OtherCar/OC_Spawn2.h"

namespace freerun {

const FieldTable& OC_Spawn2::fields() {
    static const FieldTable table = FieldTable::of<OC_Spawn2>("OC_Spawn2", [](auto& t) {
        t.field("otherCar1", &OC_Spawn2::otherCar1).required()
            .field("otherCar2", &OC_Spawn2::otherCar2).required()
            .field("otherCar3", &OC_Spawn2::otherCar3).required()
            .field("otherCar4", &OC_Spawn2::otherCar4).required()
            .field("otherCar5", &OC_Spawn2::otherCar5).required()
            .field("otherCar6", &OC_Spawn2::otherCar6).required()
            .field("otherCar7", &OC_Spawn2::otherCar7).required()
            .field("otherCar8", &OC_Spawn2::otherCar8).required();
    });
    return table;
}

// Traffic cars passing through switch the cars on as well as the player does.
void OC_Spawn2::onTriggerEnter(Collider&) {
    for (auto car : {&OC_Spawn2::otherCar1, &OC_Spawn2::otherCar2, &OC_Spawn2::otherCar3, &OC_Spawn2::otherCar4,
                     &OC_Spawn2::otherCar5, &OC_Spawn2::otherCar6, &OC_Spawn2::otherCar7, &OC_Spawn2::otherCar8})
        (this->*car)->setActive(true);
}

}  // namespace freerun
