/*
 * Passes the saved "BGMvolume", or 0 when nothing is saved, to the mixer's "BGM" parameter once at
 * creation; audioMixer is used unchecked, so it must be set by then.
 */
#include "script/Music/trush/AudioVolume_Load.h"

#include "platform/audio/AudioMixer.h"

namespace freerun {

const FieldTable& AudioVolume_Load::fields() {
    static const FieldTable table = FieldTable::of<AudioVolume_Load>("AudioVolume_Load", [](auto& t) {
        t.field("audioMixer", &AudioVolume_Load::audioMixer).required()
            .state("BGM_Volume", &AudioVolume_Load::BGM_Volume);
    });
    return table;
}

void AudioVolume_Load::onCreated() { audioMixer->SetFloat("BGM", engine().store().loadFloat("BGMvolume", 0)); }

}  // namespace freerun
