#include "script/Scene Change/SceneLoadingScreen.h"

#include "platform/scenes/SceneLoader.h"

namespace freerun {

void SceneLoadingScreen::LoadNextScene() {
    _loadingUI->setActive(true);
    startRoutine(loading());
}

// The loader opens the new scene by itself once the load is done, which ends this component and
// its routine; the panel and the bar are left as they are for the new scene to replace.
Routine SceneLoadingScreen::loading() {
    beforeLoad();
    std::shared_ptr<LoadOperation> pending = engine().scenes().loadAsync(targetScene());
    while (!pending->isDone()) {
        _slider->setValue(pending->progress());
        co_await nextFrame();
    }
}

}  // namespace freerun
