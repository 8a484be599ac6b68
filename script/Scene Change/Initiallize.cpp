/*
 * Loads a scene by its position when started, so reordering the build list changes where this
 * leads.
 */
#include "script/Scene Change/Initiallize.h"

#include "platform/scenes/SceneLoader.h"

namespace freerun {

const FieldTable& Initiallize::fields() {
    static const FieldTable table = FieldTable::of<Initiallize>("Initiallize", [](auto&) {});
    return table;
}

void Initiallize::onStart() { engine().scenes().load(2); }

}  // namespace freerun
