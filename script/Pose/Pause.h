#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

class AudioSource;
class Button;

/// The simple pause: one button stops the game and shows the pause panel, another resumes.
class Pause final : public Behaviour<Pause> {
public:
    static const FieldTable& fields();

    Ref<Button> pauseButton;
    Ref<GameObject> pausePanel;
    Ref<Button> resumeButton;
    /// The sound that falls silent while the game is stopped.
    Ref<AudioSource> audioSource;

protected:
    void onStart() override;

private:
    /// Stops the game: time scale 0, panel shown, sound stopped. Bound to pauseButton's clicks.
    void Menu();
    /// Goes on: sound restarted from its beginning, time scale 1, panel hidden. Bound to
    /// resumeButton's clicks.
    void Resume();
};

}  // namespace freerun
