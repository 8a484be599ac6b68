#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

/// F1 shows the keys and buttons of the screen in view, and puts them away again.
class HelpOverlay final : public Behaviour<HelpOverlay> {
public:
    static const FieldTable& fields();

    /// The list of keys and buttons, hidden until asked for.
    Ref<GameObject> panel;

    void Toggle();

protected:
    void onStart() override;
    /// Per frame, so it answers while the game is stopped too.
    void onFrame() override;

private:
    bool f1WasDown_ = false;
};

}  // namespace freerun
