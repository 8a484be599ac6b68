#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

class Toggle;

/// Shows the music panel's player while its toggle is on; the player's own playback is left alone.
class MusicPlayerONOFF final : public Behaviour<MusicPlayerONOFF> {
public:
    static const FieldTable& fields();

    Ref<GameObject> MusicPlayer;
    Ref<Toggle> PlayerButton;

    /// Shows MusicPlayer exactly when PlayerButton is on.
    void M_PlayerONOFF();
};

}  // namespace freerun
