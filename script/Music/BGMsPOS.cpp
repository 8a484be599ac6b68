#include "script/Music/BGMsPOS.h"

#include "platform/audio/AudioMixer.h"
#include "platform/ui/Slider.h"

namespace freerun {

const FieldTable& BGMsPOS::fields() {
    static const FieldTable table = FieldTable::of<BGMsPOS>("BGMsPOS", [](auto& t) {
        t.field("audioMixer", &BGMsPOS::audioMixer).required()
            .field("bgmSlider", &BGMsPOS::bgmSlider).required()
            .field("seSlider", &BGMsPOS::seSlider)
            .state("BGM_Volume", &BGMsPOS::BGM_Volume);
    });
    return table;
}

// Moving the slider fires its change event, so a listening AudioVolume saves the same level
// again; the saved level and position always agree, so that changes nothing.
void BGMsPOS::onStart() {
    audioMixer->SetFloat("BGM", engine().store().loadFloat("BGMvolume", 0));
    bgmSlider->setValue(engine().store().loadFloat("BGMsPos", 1));
}

}  // namespace freerun
