/*
 * Ties two buttons to stopping and resuming the game, with one panel and one sound following
 * along. onStart() hides the panel and binds the clicks; from then on Menu() and Resume() mirror
 * each other, and no paused flag is kept.
 */
#include "script/Pose/Pause.h"

#include <optional>

#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"

namespace freerun {

const FieldTable& Pause::fields() {
    static const FieldTable table = FieldTable::of<Pause>("Pause", [](auto& t) {
        t.field("pauseButton", &Pause::pauseButton).required()
            .field("pausePanel", &Pause::pausePanel).required()
            .field("resumeButton", &Pause::resumeButton).required()
            .field("audioSource", &Pause::audioSource).required()
            .op("Menu", &Pause::Menu)
            .op("Resume", &Pause::Resume);
    });
    return table;
}

void Pause::onStart() {
    pausePanel->setActive(false);
    Ref<Component> self(this);
    // Bound by operation name, so these strings must stay the same as the ones listed in fields().
    pauseButton->onClick.bind({self, "Menu", std::nullopt});
    resumeButton->onClick.bind({self, "Resume", std::nullopt});
}

// UI input goes on at a time scale of 0, so the resume button still answers.
void Pause::Menu() {
    engine().time().setTimeScale(0);
    pausePanel->setActive(true);
    audioSource->stop();
}

void Pause::Resume() {
    audioSource->play();
    // Goes to 1 whatever the scale was before Menu().
    engine().time().setTimeScale(1);
    pausePanel->setActive(false);
}

}  // namespace freerun
