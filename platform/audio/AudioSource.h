#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace freerun {

/// A player of one sound clip on an object: what it plays, how loud, at what pitch, and whether
/// it is playing.
class AudioSource final : public Behaviour<AudioSource> {
public:
    static const FieldTable& fields();

    /// The clip's name in the game's sounds.
    std::string clip;
    /// 0..1.
    float volume = 1;
    /// Playback speed: 2 plays an octave up and twice as fast.
    float pitch = 1;
    bool loop = false;
    /// Starts playing when its object becomes active.
    bool playOnAwake = false;
    /// The mixer group the sound goes through: "Master", "BGM" or "SE".
    std::string output = "Master";

    /// Plays the clip from its start.
    void play();
    void stop();
    bool isPlaying() const { return playing_; }

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    bool playing_ = false;
};

}  // namespace freerun
