#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

class Button;

/// Presses a button once by program as its object first runs, so whatever the button is wired
/// to (the music, say) starts without a touch.
class MusicStart final : public Behaviour<MusicStart> {
public:
    static const FieldTable& fields();

    Ref<Button> push_button;

protected:
    void onStart() override;
};

}  // namespace freerun
