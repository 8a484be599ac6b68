#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

/// The Esc key on a screen's menu, and the window losing the focus: Esc clicks `openButton` while
/// the menu is closed and `closeButton` while it is open (`openWhile` shown), so one key opens a
/// pause menu and closes it again; without a `closeButton` Esc always clicks `openButton` (a way
/// back). With `openOnFocusLoss`, a window that loses the focus opens the menu, as a player
/// leaving the game would.
class EscapeKey final : public Behaviour<EscapeKey> {
public:
    static const FieldTable& fields();

    Ref<GameObject> openButton;
    Ref<GameObject> closeButton;
    /// Shown exactly while the menu is open.
    Ref<GameObject> openWhile;
    bool openOnFocusLoss = false;

protected:
    void onStart() override;
    /// Per frame, so it answers while the game is stopped too.
    void onFrame() override;

private:
    bool menuOpen() const;
    static void click(GameObject* button);

    bool escapeWasDown_ = false;
    bool wasFocused_ = true;
};

}  // namespace freerun
