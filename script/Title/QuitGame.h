#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

/// Leaving the game from the title: `Ask` shows the question, `Stay` puts it away, `Quit` ends
/// the application after this frame. Every setting is already saved as it changes, so nothing is
/// left to write on the way out.
class QuitGame final : public Behaviour<QuitGame> {
public:
    static const FieldTable& fields();

    /// Asks whether to quit, with the buttons that answer.
    Ref<GameObject> quitPanel;

    void Ask();
    void Stay();
    void Quit();

protected:
    void onStart() override;
};

}  // namespace freerun
