#include "platform/audio/AudioSource.h"

namespace freerun {

const FieldTable& AudioSource::fields() {
    static const FieldTable table = FieldTable::of<AudioSource>("AudioSource", [](auto& t) {
        t.field("clip", &AudioSource::clip)
            .field("volume", &AudioSource::volume)
            .field("pitch", &AudioSource::pitch)
            .field("loop", &AudioSource::loop)
            .field("playOnAwake", &AudioSource::playOnAwake)
            .field("output", &AudioSource::output)
            .state("isPlaying", &AudioSource::playing_)
            .op("Play", &AudioSource::play)
            .op("Stop", &AudioSource::stop);
    });
    return table;
}

void AudioSource::play() { playing_ = true; }

void AudioSource::stop() { playing_ = false; }

void AudioSource::onEnabled() {
    if (playOnAwake) play();
}

// A player switched off falls silent, as it would on a real device.
void AudioSource::onDisabled() { stop(); }

}  // namespace freerun
