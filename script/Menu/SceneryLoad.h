#pragma once

#include <memory>
#include <string>

#include "platform/core/Behaviour.h"

namespace freerun {

class Image;
class LoadOperation;

/// What a menu screen only shows and is slow to make: the `scenery` template (the title's moving
/// picture of the expressway, the network the selection screen's course maps draw) is copied on
/// the loader's worker as the screen opens, so its text and buttons show at once. Once the copy is
/// in the scene, the `cover` (if any) that hid the world fades over `fadeSeconds` to `coverAlpha`,
/// dimming the picture behind the text. A run that draws no pictures (headless) leaves it out.
class SceneryLoad final : public Behaviour<SceneryLoad> {
public:
    static const FieldTable& fields();

    std::string scenery;
    Ref<Image> cover;
    float coverAlpha = 0.35f;
    float fadeSeconds = 1.5f;

    /// How far the scenery has faded in, 0 (not yet there) to 1.
    float shown() const { return shown_; }

protected:
    void onStart() override;
    /// Per frame, on unscaled time, so a paused screen still fades in.
    void onFrame() override;

private:
    std::shared_ptr<LoadOperation> loading_;
    float startAlpha_ = 1;
    float shown_ = 0;
};

}  // namespace freerun
