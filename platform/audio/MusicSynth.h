#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/MusicScore.h"

namespace freerun {

/// Plays a score into a mono clip: each part's notes through its instrument and low-pass, mixed
/// at the parts' gains and brought to the score's peak.
class MusicSynth {
public:
    /// The track `score` writes down.
    static AudioClip render(const MusicScore& score);
};

}  // namespace freerun
