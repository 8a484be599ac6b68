#include "script/Music/SEsPOS.h"

#include "platform/audio/AudioMixer.h"
#include "platform/ui/Slider.h"

namespace freerun {

const FieldTable& SEsPOS::fields() {
    static const FieldTable table = FieldTable::of<SEsPOS>("SEsPOS", [](auto& t) {
        t.field("audioMixer", &SEsPOS::audioMixer).required()
            .field("bgmSlider", &SEsPOS::bgmSlider)
            .field("seSlider", &SEsPOS::seSlider)
            .state("SE_Volume", &SEsPOS::SE_Volume);
    });
    return table;
}

// Moving the slider fires its change event, so a listening volume component saves the same level
// again; the saved level and position always agree, so that changes nothing.
void SEsPOS::onStart() {
    audioMixer->SetFloat("SE", engine().store().loadFloat("SEvolume", 0));
    if (seSlider) seSlider->setValue(engine().store().loadFloat("SEsPos", 1));
}

}  // namespace freerun
