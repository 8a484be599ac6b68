/*
 * Exposes one operation that hands "FreeRun" to the scene loader; this is not the name "FreeRun6"
 * that JumpScene and LoadRun use.
 */
#include "script/Scene Change/SelectSceneChange.h"

#include "platform/scenes/SceneLoader.h"

namespace freerun {

const FieldTable& SelectSceneChange::fields() {
    static const FieldTable table = FieldTable::of<SelectSceneChange>("SelectSceneChange", [](auto& t) {
        t.op("OnClickStartButton", &SelectSceneChange::OnClickStartButton);
    });
    return table;
}

void SelectSceneChange::OnClickStartButton() { engine().scenes().load("FreeRun"); }

}  // namespace freerun
