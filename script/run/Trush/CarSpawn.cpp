#include "script/run/Trush/CarSpawn.h"

#include "platform/scenes/SceneLoader.h"

namespace freerun {

const FieldTable& CarSpawn::fields() {
    static const FieldTable table = FieldTable::of<CarSpawn>("CarSpawn", [](auto& t) {
        t.field("NA1", &CarSpawn::NA1).required()
            .state("cc1", &CarSpawn::cc1)
            .state("na1", &CarSpawn::na1)
            .op("NA1cc1", &CarSpawn::NA1cc1);
    });
    return table;
}

// A store the selection screen never wrote counts the first start as on.
void CarSpawn::onStart() {
    SaveStore& store = engine().store();
    na1 = store.loadFloat("CarSelect", 0);
    cc1 = static_cast<float>(store.loadInt("Cc1", 1));
    if (cc1 == 1 && -200 < na1 && na1 < -100) NA1cc1();
}

void CarSpawn::NA1cc1() { engine().scenes().instantiate(NA1.name, {-1, 0, 0}, {0, 0, 0}); }

}  // namespace freerun
