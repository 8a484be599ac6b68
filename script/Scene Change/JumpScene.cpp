/*
 * Each operation hands a fixed scene name straight to the scene loader and keeps no state, so
 * renaming a scene means changing its string here as well.
 */
#include "script/Scene Change/JumpScene.h"

#include "platform/scenes/SceneLoader.h"

namespace freerun {

const FieldTable& JumpScene::fields() {
    static const FieldTable table = FieldTable::of<JumpScene>("JumpScene", [](auto& t) {
        t.op("Run", &JumpScene::Run).op("Select", &JumpScene::Select).op("Title", &JumpScene::Title);
    });
    return table;
}

void JumpScene::Run() { engine().scenes().load("FreeRun6"); }

void JumpScene::Select() { engine().scenes().load("Select"); }

void JumpScene::Title() { engine().scenes().load("Title"); }

}  // namespace freerun
