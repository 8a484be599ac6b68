#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace freerun {

class Toggle;

/// Gets the on-screen driving buttons out of the way of a player who drives with the keyboard or
/// a controller: in "auto" they fade out while keys or a pad drive and come back at the first
/// mouse or touch input; "always" keeps them, "never" hides them. The choice is the three
/// toggles', kept in the save store as "TouchButtons" (0 auto, 1 always, 2 never). A faded
/// button still answers the keys that hold it.
class TouchButtonFade final : public Behaviour<TouchButtonFade> {
public:
    static const FieldTable& fields();

    std::vector<Ref<GameObject>> buttons;
    Ref<Toggle> autoToggle;
    Ref<Toggle> alwaysToggle;
    Ref<Toggle> neverToggle;
    /// Seconds a full fade takes.
    float fadeTime = 0.4f;

    void Auto();
    void Always();
    void Never();

protected:
    void onStart() override;
    /// Per frame on the unscaled clock, so buttons come back in a stopped game too.
    void onFrame() override;

private:
    enum class Mode { Auto = 0, Always = 1, Never = 2 };
    void choose(Mode mode);
    void showAt(float shown);

    Mode mode_ = Mode::Auto;
    float shown_ = 1;
    /// The authored alpha of each button's images and texts, in the order showAt meets them.
    std::vector<float> authoredAlpha_;
};

}  // namespace freerun
