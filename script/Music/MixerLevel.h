#pragma once

namespace freerun {

/// How a volume slider's position becomes a mixer level.
class MixerLevel {
public:
    /// 20 × log10(position) in decibels, held to −80 (silence, also for 0) .. 0 (full level).
    static float fromSlider(float position);
};

}  // namespace freerun
