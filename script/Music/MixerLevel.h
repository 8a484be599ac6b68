#pragma once

namespace freerun {

class AudioMixer;
class SaveStore;
class Slider;

/// How a volume slider's position becomes a mixer level, and where the level and the position
/// are kept.
class MixerLevel {
public:
    /// One of the mixer's two volume controls: its exposed parameter and its saved keys.
    struct Bus {
        const char* parameter;
        const char* levelKey;
        const char* positionKey;
    };
    static constexpr Bus music{"BGM", "BGMvolume", "BGMsPos"};
    static constexpr Bus effects{"SE", "SEvolume", "SEsPos"};

    /// 20 × log10(position) in decibels, held to −80 (silence, also for 0) .. 0 (full level).
    static float fromSlider(float position);
    /// A slider moved to `value`: its level goes on the mixer and is saved together with the
    /// slider's own value as its position, in one commit.
    static void apply(const Bus& bus, float value, const Slider& slider, AudioMixer& mixer, SaveStore& store);
};

}  // namespace freerun
