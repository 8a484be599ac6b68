#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

class AudioMixer;
class Slider;

/// Before its first frame, puts the saved effects level on the mixer and the effects slider back
/// where the player left it. Screens without a speaker panel leave the slider unset and get the
/// level alone, so effects play at the saved level in every scene.
class SEsPOS final : public Behaviour<SEsPOS> {
public:
    static const FieldTable& fields();

    AudioMixer* audioMixer = nullptr;
    /// Not used here; the authored panel sets it alongside the effects slider.
    Ref<Slider> bgmSlider;
    Ref<Slider> seSlider;
    /// Left from an earlier design: nothing reads or writes it.
    float SE_Volume = 0;

protected:
    void onStart() override;
};

}  // namespace freerun
