#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

class AudioMixer;
class Slider;

/// The speaker panel's two volume sliders: every move is put on the mixer and saved at once,
/// as a level in decibels and as the slider's position.
class AudioVolume final : public Behaviour<AudioVolume> {
public:
    static const FieldTable& fields();

    AudioMixer* audioMixer = nullptr;
    Ref<Slider> bgmSlider;
    Ref<Slider> seSlider;
    /// Left from an earlier design: nothing reads or writes them.
    float BGM_Volume = 0;
    float sliderBGMpos = 0;
    float SE_Volume = 0;
    float sliderSEpos = 0;

    /// Sets "BGM" to `value`'s level and saves it as "BGMvolume", then the music slider's own
    /// position as "BGMsPos".
    void SetAudioMixerBGM(float value);
    /// Sets "SE" to `value`'s level and saves it as "SEvolume", then the effects slider's own
    /// position as "SEsPos".
    void SetAudioMixerSE(float value);

protected:
    void onStart() override;
};

}  // namespace freerun
