#include "script/Music/FadeOut.h"

#include "platform/audio/AudioSource.h"

namespace freerun {

const FieldTable& FadeOut::fields() {
    static const FieldTable table = FieldTable::of<FadeOut>("FadeOut", [](auto& t) {
        t.field("audioSource", &FadeOut::audioSource)
            .field("fadeSpeed", &FadeOut::fadeSpeed)
            .op("VolumeChange", &FadeOut::VolumeChange)
            .template needs<AudioSource>();
    });
    return table;
}

void FadeOut::onStart() { audioSource = getComponent<AudioSource>(); }

void FadeOut::VolumeChange() { startRoutine(VolumeDown()); }

// The player keeps its volume within 0..1, so the last step lands on silence exactly.
Routine FadeOut::VolumeDown() {
    while (audioSource->volume() > 0) {
        audioSource->setVolume(audioSource->volume() - fadeSpeed);
        co_await waitSeconds(fadeSpeed);
    }
}

}  // namespace freerun
