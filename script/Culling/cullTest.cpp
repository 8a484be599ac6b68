#include "script/Culling/cullTest.h"

#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace freerun {

const FieldTable& cullTest::fields() {
    static const FieldTable table = FieldTable::of<cullTest>("cullTest", [](auto& t) {
        t.state("render", &cullTest::render);
    });
    return table;
}

// The first contact step is left alone: only a car that stays in the volume, or leaves it, hides
// the object.
void cullTest::onTriggerStay(Collider& other) { hideFrom(other); }

void cullTest::onTriggerExit(Collider& other) { hideFrom(other); }

void cullTest::hideFrom(const Collider& other) {
    if (other.gameObject().tag() == "Player") gameObject().setLayer(engine().project().layerIndex("NoRender"));
}

}  // namespace freerun
