/*
 * Forwards one slider's changes to MixerLevel::apply on the effects bus, the same bus and saved
 * keys AudioVolume uses for its effects slider.
 */
#include "script/Music/SEVolume.h"

#include "platform/ui/Slider.h"
#include "script/Music/MixerLevel.h"

namespace freerun {

const FieldTable& SEVolume::fields() {
    static const FieldTable table = FieldTable::of<SEVolume>("SEVolume", [](auto& t) {
        t.field("audioMixer", &SEVolume::audioMixer).required()
            .field("seSlider", &SEVolume::seSlider).required()
            .state("SE_Volume", &SEVolume::SE_Volume)
            .state("sliderSEpos", &SEVolume::sliderSEpos)
            .op("SetAudioMixerSE", &SEVolume::SetAudioMixerSE);
    });
    return table;
}

// Binding reads seSlider at once, so the reference must be set before the object starts, hence
// required() in fields().
void SEVolume::onStart() { seSlider->onValueChanged.bind({this, "SetAudioMixerSE", std::nullopt}); }

void SEVolume::SetAudioMixerSE(float value) {
    MixerLevel::apply(MixerLevel::effects, value, *seSlider, *audioMixer, engine().store());
}

}  // namespace freerun
