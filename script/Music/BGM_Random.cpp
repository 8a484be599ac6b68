/*
 * Starts one random clip when the object starts; onStart must fetch the audio player before Play
 * uses it.
 */
#include "script/Music/BGM_Random.h"

#include "platform/audio/AudioSource.h"

namespace freerun {

const FieldTable& BGM_Random::fields() {
    static const FieldTable table = FieldTable::of<BGM_Random>("BGM_Random", [](auto& t) {
        t.field("sounds", &BGM_Random::sounds)
            .state("myAudioSource", &BGM_Random::myAudioSource)
            .state("isAudioEnd", &BGM_Random::isAudioEnd)
            .template needs<AudioSource>();
    });
    return table;
}

void BGM_Random::onStart() {
    myAudioSource = getComponent<AudioSource>();
    isAudioEnd = false;
    Play();
}

void BGM_Random::Play() {
    if (sounds.empty()) return;
    // The upper bound is taken as exclusive: three sounds give index 0, 1 or 2. The check above
    // keeps the range from being empty.
    int index = engine().random().range(0, static_cast<int>(sounds.size()));
    myAudioSource->PlayOneShot(sounds[static_cast<std::size_t>(index)]);
    isAudioEnd = true;
}

}  // namespace freerun
