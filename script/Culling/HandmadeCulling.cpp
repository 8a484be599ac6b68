#include "script/Culling/HandmadeCulling.h"

#include "platform/physics/Collider.h"

namespace freerun {

const FieldTable& HandmadeCulling::fields() {
    static const FieldTable table = FieldTable::of<HandmadeCulling>("HandmadeCulling", [](auto&) {});
    return table;
}

// An inactive object hears no trigger contacts, so in play an entering car finds the object on
// already.
void HandmadeCulling::onTriggerEnter(Collider& other) {
    if (other.gameObject().tag() == "Player") gameObject().setActive(true);
}

// Only a solid collider of this object reports a collision end; a volume with a trigger alone
// never switches itself off.
void HandmadeCulling::onCollisionExit(Collider& other) {
    if (other.gameObject().tag() == "Player") gameObject().setActive(false);
}

}  // namespace freerun
