#include "script/Scene Change/LoadSelect2.h"

#include "platform/scenes/SceneLoader.h"

namespace freerun {

const FieldTable& LoadSelect2::fields() {
    static const FieldTable table = describe<LoadSelect2>("LoadSelect2");
    return table;
}

// Neither kept nor waited for: the load of "Select" goes ahead whether or not the close works.
void LoadSelect2::beforeLoad() { engine().scenes().closeAsync("FreeRun6"); }

}  // namespace freerun
