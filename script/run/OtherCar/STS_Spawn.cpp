/*
 * Instantiates one template at fixed coordinates on start and keeps no reference to the copy, so
 * nothing here moves or removes it.
 */
#include "script/run/OtherCar/STS_Spawn.h"

#include "platform/scenes/SceneLoader.h"

namespace freerun {

const FieldTable& STS_Spawn::fields() {
    static const FieldTable table = FieldTable::of<STS_Spawn>("STS_Spawn", [](auto& t) {
        t.field("otherCar1", &STS_Spawn::otherCar1).required();
    });
    return table;
}

void STS_Spawn::onStart() { engine().scenes().instantiate(otherCar1.name, spot, turn); }

}  // namespace freerun
