#include "script/Select/CarPosition.h"

#include "platform/core/RegisteredInstance.h"
#include "platform/ui/RectTransform.h"

namespace freerun {

const FieldTable& CarPosition::fields() {
    static const FieldTable table = FieldTable::of<CarPosition>("CarPosition", [](auto& t) {
        t.field("carX", &CarPosition::carX).template needs<RectTransform>();
    });
    return table;
}

CarPosition* CarPosition::instance() { return RegisteredInstance<CarPosition>::get(); }

// The first one wins, so a stray second copy in the scene is never the one the saves read.
void CarPosition::onCreated() { RegisteredInstance<CarPosition>::claim(*this); }

void CarPosition::onFrame() { carX = getComponent<RectTransform>()->localPosition().y; }

}  // namespace freerun
