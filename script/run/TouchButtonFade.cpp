/*
 * Fades buttons by scaling the alpha of their images and texts. onStart records the authored
 * alphas and loads the mode; onFrame turns the mode and the last used control into a target of 0
 * or 1, steps the shown share towards it and lets showAt write the result. Recording and writing
 * share one walk, so alphas are matched by position and the buttons' hierarchy must keep its shape
 * after the start.
 */
#include "script/run/TouchButtonFade.h"

#include <algorithm>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace freerun {

namespace {

/// Calls `visit` with the alpha of every image and text on `object` and below it.
void eachAlpha(GameObject& object, const std::function<void(float&)>& visit) {
    if (auto* image = object.getComponent<Image>()) visit(image->color.a);
    if (auto* text = object.getComponent<Text>()) visit(text->color.a);
    for (auto& child : object.children()) eachAlpha(*child, visit);
}

}  // namespace

const FieldTable& TouchButtonFade::fields() {
    static const FieldTable table = FieldTable::of<TouchButtonFade>("TouchButtonFade", [](auto& t) {
        t.field("buttons", &TouchButtonFade::buttons)
            .field("autoToggle", &TouchButtonFade::autoToggle)
            .field("alwaysToggle", &TouchButtonFade::alwaysToggle)
            .field("neverToggle", &TouchButtonFade::neverToggle)
            .field("fadeTime", &TouchButtonFade::fadeTime)
            .state("shown", &TouchButtonFade::shown_)
            .op("Auto", &TouchButtonFade::Auto)
            .op("Always", &TouchButtonFade::Always)
            .op("Never", &TouchButtonFade::Never);
    });
    return table;
}

void TouchButtonFade::onStart() {
    for (const Ref<GameObject>& button : buttons)
        if (button) eachAlpha(*button, [this](float& a) { authoredAlpha_.push_back(a); });
    const int saved = engine().store().loadInt("TouchButtons", 0);
    // Any saved number other than 1 or 2 counts as auto.
    mode_ = saved == 1 ? Mode::Always : saved == 2 ? Mode::Never : Mode::Auto;
    if (autoToggle) autoToggle->setIsOnWithoutNotify(mode_ == Mode::Auto);
    if (alwaysToggle) alwaysToggle->setIsOnWithoutNotify(mode_ == Mode::Always);
    if (neverToggle) neverToggle->setIsOnWithoutNotify(mode_ == Mode::Never);
}

void TouchButtonFade::Auto() { choose(Mode::Auto); }
void TouchButtonFade::Always() { choose(Mode::Always); }
void TouchButtonFade::Never() { choose(Mode::Never); }

void TouchButtonFade::choose(Mode mode) {
    mode_ = mode;
    // The enum's numbers are the saved format that onStart reads back, so they must not be
    // renumbered.
    engine().store().saveInt("TouchButtons", static_cast<int>(mode));
}

void TouchButtonFade::onFrame() {
    const bool keysDrive = engine().screen().lastControl == Screen::Control::KeysOrPad;
    const float wanted = mode_ == Mode::Always ? 1.0f : mode_ == Mode::Never ? 0.0f : keysDrive ? 0.0f : 1.0f;
    // With fadeTime 0.4 a frame of 0.1 s moves the share by 0.25; a fadeTime of 0 or less jumps
    // there in one frame.
    const float step = fadeTime > 0 ? engine().time().unscaledDeltaTime() / fadeTime : 1.0f;
    const float shown = wanted > shown_ ? std::min(wanted, shown_ + step) : std::max(wanted, shown_ - step);
    if (shown != shown_) showAt(shown);
}

void TouchButtonFade::showAt(float shown) {
    shown_ = shown;
    std::size_t i = 0;
    for (const Ref<GameObject>& button : buttons)
        if (button)
            eachAlpha(*button, [&](float& a) {
                // Scaled from the authored alpha, not the current one, so repeated fades don't
                // wear it down.
                if (i < authoredAlpha_.size()) a = authoredAlpha_[i++] * shown;
            });
}

}  // namespace freerun
