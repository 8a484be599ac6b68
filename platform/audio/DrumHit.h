#pragma once

#include <cstddef>
#include <vector>

namespace freerun {

/// The drum kit, made from noise bursts and a falling sine: a kick, a snare and a closed hi-hat.
/// Like a drum machine it plays the one sound it made at the start on every hit.
class DrumHit {
public:
    enum class Kind { Kick, Snare, Hat };

    DrumHit(Kind kind, int sampleRate);

    /// Adds one hit at frame `start` to `out`, `velocity` loud; what would run past the end of
    /// `out` is left off.
    void add(std::vector<float>& out, std::size_t start, float velocity) const;

private:
    std::vector<float> sound_;
};

}  // namespace freerun
