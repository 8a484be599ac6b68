#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

class AudioMixer;
class Slider;

/// Before its first frame, puts the saved music level on the mixer and the music slider back
/// where the player left it.
class BGMsPOS final : public Behaviour<BGMsPOS> {
public:
    static const FieldTable& fields();

    AudioMixer* audioMixer = nullptr;
    Ref<Slider> bgmSlider;
    /// Not used here; the authored panel sets it alongside the music slider.
    Ref<Slider> seSlider;
    /// Left from an earlier design: nothing reads or writes it.
    float BGM_Volume = 0;

protected:
    void onStart() override;
};

}  // namespace freerun
