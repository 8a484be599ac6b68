/*
 * Copies a scenery template into the scene in the background, then fades the cover in front of it.
 * onStart remembers the cover's alpha and starts the copy; onFrame waits for it to finish and
 * moves shown_ up to 1.
 */
#include "script/Menu/SceneryLoad.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/scenes/LoadOperation.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/ui/Image.h"

namespace freerun {

const FieldTable& SceneryLoad::fields() {
    static const FieldTable table = FieldTable::of<SceneryLoad>("SceneryLoad", [](auto& t) {
        t.field("scenery", &SceneryLoad::scenery)
            .field("cover", &SceneryLoad::cover)
            .field("coverAlpha", &SceneryLoad::coverAlpha)
            .field("fadeSeconds", &SceneryLoad::fadeSeconds)
            .state("shown", &SceneryLoad::shown_);
    });
    return table;
}

void SceneryLoad::onStart() {
    if (cover) startAlpha_ = cover->color.a;
    // Nothing would see it in a run that draws no pictures.
    if (!scenery.empty() && engine().screen().drawn) loading_ = engine().scenes().instantiateAsync(scenery);
}

void SceneryLoad::onFrame() {
    // A failed copy leaves the cover at its starting alpha.
    if (!loading_ || !loading_->isDone() || loading_->failed() || shown_ >= 1) return;
    // A fadeSeconds of zero or less jumps straight to the end instead of dividing by it.
    shown_ = fadeSeconds > 0 ? std::min(1.0f, shown_ + engine().time().unscaledDeltaTime() / fadeSeconds) : 1;
    // Eased out, so the picture comes up quickly and settles gently.
    const float eased = 1 - (1 - shown_) * (1 - shown_);
    // From a start of 1 to 0.35, shown_ at 0.5 gives eased 0.75 and an alpha of 0.5125.
    if (cover) cover->color.a = startAlpha_ + (coverAlpha - startAlpha_) * eased;
}

}  // namespace freerun
