/*
 * Connects two sliders to the mixer: onStart binds each slider's change event to a handler, and
 * each handler passes its own bus and slider to MixerLevel::apply, which converts, sets and saves.
 */
#include "script/Music/AudioVolume.h"

#include "platform/ui/Slider.h"
#include "script/Music/MixerLevel.h"

namespace freerun {

const FieldTable& AudioVolume::fields() {
    static const FieldTable table = FieldTable::of<AudioVolume>("AudioVolume", [](auto& t) {
        t.field("audioMixer", &AudioVolume::audioMixer).required()
            .field("bgmSlider", &AudioVolume::bgmSlider).required()
            .field("seSlider", &AudioVolume::seSlider).required()
            .state("BGM_Volume", &AudioVolume::BGM_Volume)
            .state("sliderBGMpos", &AudioVolume::sliderBGMpos)
            .state("SE_Volume", &AudioVolume::SE_Volume)
            .state("sliderSEpos", &AudioVolume::sliderSEpos)
            .op("SetAudioMixerBGM", &AudioVolume::SetAudioMixerBGM)
            .op("SetAudioMixerSE", &AudioVolume::SetAudioMixerSE);
    });
    return table;
}

void AudioVolume::onStart() {
    // The string is the name given to op() in fields(), so the two must be renamed together.
    bgmSlider->onValueChanged.bind({this, "SetAudioMixerBGM", std::nullopt});
    seSlider->onValueChanged.bind({this, "SetAudioMixerSE", std::nullopt});
}

void AudioVolume::SetAudioMixerBGM(float value) {
    // The level comes from value but the saved position from the slider itself, so they agree only
    // while value is the slider's current one.
    MixerLevel::apply(MixerLevel::music, value, *bgmSlider, *audioMixer, engine().store());
}

void AudioVolume::SetAudioMixerSE(float value) {
    MixerLevel::apply(MixerLevel::effects, value, *seSlider, *audioMixer, engine().store());
}

}  // namespace freerun
