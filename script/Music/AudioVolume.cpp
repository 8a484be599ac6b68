#include "script/Music/AudioVolume.h"

#include "platform/audio/AudioMixer.h"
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
    bgmSlider->onValueChanged.bind({this, "SetAudioMixerBGM", std::nullopt});
    seSlider->onValueChanged.bind({this, "SetAudioMixerSE", std::nullopt});
}

void AudioVolume::SetAudioMixerBGM(float value) {
    float level = MixerLevel::fromSlider(value);
    audioMixer->SetFloat("BGM", level);
    engine().store().saveFloat("BGMvolume", level);
    engine().store().saveFloat("BGMsPos", bgmSlider->value);
}

void AudioVolume::SetAudioMixerSE(float value) {
    float level = MixerLevel::fromSlider(value);
    audioMixer->SetFloat("SE", level);
    engine().store().saveFloat("SEvolume", level);
    engine().store().saveFloat("SEsPos", seSlider->value);
}

}  // namespace freerun
