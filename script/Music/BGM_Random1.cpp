#include "script/Music/BGM_Random1.h"

#include "platform/audio/AudioSource.h"

namespace freerun {

const FieldTable& BGM_Random1::fields() {
    static const FieldTable table = FieldTable::of<BGM_Random1>("BGM_Random1", [](auto& t) {
        t.field("sounds", &BGM_Random1::sounds)
            .state("myAudioSource", &BGM_Random1::myAudioSource)
            .state("isAudioEnd", &BGM_Random1::isAudioEnd)
            .template needs<AudioSource>();
    });
    return table;
}

void BGM_Random1::onStart() {
    myAudioSource = getComponent<AudioSource>();
    isAudioEnd = false;
}

// The player counts a one-shot as playing until its last sample, so the next clip starts on the
// first frame after the previous one ended, never on top of it.
void BGM_Random1::onFrame() {
    if (myAudioSource->isPlaying() || sounds.empty()) return;
    int index = engine().random().range(0, static_cast<int>(sounds.size()));
    myAudioSource->PlayOneShot(sounds[static_cast<std::size_t>(index)]);
    isAudioEnd = true;
}

}  // namespace freerun
