#include "script/run/CarSelect.h"

namespace freerun {

const FieldTable& CarSelect::fields() {
    static const FieldTable table = FieldTable::of<CarSelect>("CarSelect", [](auto& t) {
        t.field("NA1", &CarSelect::NA1).required()
            .field("T964", &CarSelect::T964).required()
            .field("FC", &CarSelect::FC).required()
            .field("GC8", &CarSelect::GC8).required()
            .state("CarSele", &CarSelect::CarSele);
    });
    return table;
}

// The saved value is the car list's scroll offset, so each car owns a band of offsets. An offset
// outside every band (one on a band's edge too) keeps the cars as the scene authored them.
void CarSelect::onStart() {
    SaveStore& store = engine().store();
    if (store.hasKey("CarSelect")) CarSele = store.loadFloat("CarSelect", 0);
    if (-50 < CarSele && CarSele < 50) activate(FC);
    if (80 < CarSele && CarSele < 150) activate(NA1);
    if (-150 < CarSele && CarSele < -70) activate(T964);
    if (-250 < CarSele && CarSele < -190) activate(GC8);
    if (200 < CarSele && CarSele < 230) activate(GC8);
}

void CarSelect::onStep() {
    Keyboard& keys = engine().keyboard();
    if (keys.held("Q")) activate(GC8);
    if (keys.held("W")) activate(FC);
    if (keys.held("E")) activate(NA1);
    if (keys.held("R")) activate(T964);
}

void CarSelect::activate(const Ref<GameObject>& car) {
    for (const Ref<GameObject>* model : {&GC8, &FC, &NA1, &T964}) (*model)->setActive(*model == car);
}

}  // namespace freerun
