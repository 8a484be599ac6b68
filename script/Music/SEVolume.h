#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

class AudioMixer;
class Slider;

/// A sound-effect volume slider on its own: every move is put on the mixer and saved at once.
class SEVolume final : public Behaviour<SEVolume> {
public:
    static const FieldTable& fields();

    AudioMixer* audioMixer = nullptr;
    Ref<Slider> seSlider;
    /// Left from an earlier design: nothing reads or writes them.
    float SE_Volume = 0;
    float sliderSEpos = 0;

    /// Sets "SE" to `value`'s level and saves it as "SEvolume", then the slider's own position
    /// as "SEsPos".
    void SetAudioMixerSE(float value);

protected:
    void onStart() override;
};

}  // namespace freerun
