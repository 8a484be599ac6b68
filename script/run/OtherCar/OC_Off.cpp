#include "script/run/OtherCar/OC_Off.h"

#include "platform/cart/Cart.h"
#include "platform/render/MeshRenderer.h"

namespace freerun {

const FieldTable& OC_Off::fields() {
    static const FieldTable table = FieldTable::of<OC_Off>("OC_Off", [](auto& t) {
        t.field("Myself", &OC_Off::Myself).required()
            .field("StartPos", &OC_Off::StartPos)
            .state("myDolly", &OC_Off::myDolly)
            .field("targetRenderer", &OC_Off::targetRenderer)
            .field("timer", &OC_Off::timer)
            .template needs<Cart>()
            .op("Off", &OC_Off::Off);
    });
    return table;
}

void OC_Off::onStart() { myDolly = getComponent<Cart>(); }

void OC_Off::onBecameVisible() { Myself->setActive(true); }

// Nothing cancels the call: a car back in view before it runs is switched off all the same, and
// every exit from view adds one more.
void OC_Off::onBecameInvisible() { invoke("Off", timer); }

void OC_Off::Off() {
    Myself->setActive(false);
    myDolly->setPosition(StartPos);
}

}  // namespace freerun
