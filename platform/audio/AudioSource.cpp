/*
 * Plays a clip and its one-shots as a list of voices, each with its own position in seconds. play
 * and PlayOneShot add voices, advance moves them on and drops the ended ones, and isPlaying and
 * time read their answers from that list. At most one voice is not a one-shot, the one clipVoice
 * finds, because play removes the old one before adding another. The source joins the audio system
 * when created, and that system calls advance after rendering each frame.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace freerun {

namespace {
std::uint64_t nextVoiceId() {
    // One counter serves all sources. Relaxed order is enough, as only the uniqueness of the
    // number matters.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

const FieldTable& AudioSource::fields() {
    static const FieldTable table = FieldTable::of<AudioSource>("AudioSource", [](auto& t) {
        t.field("clip", &AudioSource::clip)
            .field("volume", &AudioSource::volume_).range(0, 1)
            .field("pitch", &AudioSource::pitch).range(-3, 3)
            .field("loop", &AudioSource::loop)
            .field("playOnAwake", &AudioSource::playOnAwake)
            .field("output", &AudioSource::output)
            .field("spatial", &AudioSource::spatial)
            .field("minDistance", &AudioSource::minDistance).range(0.1f, 10000)
            .field("maxDistance", &AudioSource::maxDistance).range(0.1f, 100000)
            .shown("isPlaying", &AudioSource::isPlaying)
            .shown("time", &AudioSource::time)
            .op("Play", &AudioSource::play)
            .op("Stop", &AudioSource::stop)
            .op("Pause", &AudioSource::pause)
            .op("UnPause", &AudioSource::unPause);
    });
    return table;
}

void AudioSource::setVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }

void AudioSource::play() {
    if (!isActiveAndEnabled()) return;
    paused_ = false;
    std::erase_if(voices_, [](const Voice& v) { return !v.oneShot; });
    if (clip) voices_.push_back({nextVoiceId(), clip, 0, 1, false});
}

void AudioSource::stop() {
    voices_.clear();
    paused_ = false;
}

void AudioSource::pause() { paused_ = true; }

void AudioSource::unPause() { paused_ = false; }

void AudioSource::PlayOneShot(const AudioClipRef& once, float volumeScale) {
    // paused_ is left alone, so a one-shot added to a paused player stays at 0 until the pause is
    // lifted.
    if (once && isActiveAndEnabled()) voices_.push_back({nextVoiceId(), once, 0, volumeScale, true});
}

float AudioSource::time() const {
    const Voice* v = clipVoice();
    return v ? static_cast<float>(v->position) : 0;
}

void AudioSource::setTime(float seconds) {
    if (Voice* v = clipVoice()) v->position = std::clamp<double>(seconds, 0, v->clip->length());
}

void AudioSource::advance(double seconds) {
    if (paused_) return;
    // A negative pitch counts as 0 here: the voice stands still instead of running backwards.
    double along = seconds * std::max(pitch, 0.0f);
    for (Voice& v : voices_) {
        v.position += along;
        double length = v.clip->length();
        // fmod keeps the overshoot: a 2 s loop that reaches 2.03 s goes on from 0.03 s. A clip of
        // length 0 skips this and is dropped below, even when looping.
        if (!v.oneShot && loop && length > 0 && v.position >= length) v.position = std::fmod(v.position, length);
    }
    std::erase_if(voices_, [](const Voice& v) { return v.position >= v.clip->length(); });
}

AudioSource::Voice* AudioSource::clipVoice() {
    for (Voice& v : voices_)
        if (!v.oneShot) return &v;
    return nullptr;
}

const AudioSource::Voice* AudioSource::clipVoice() const {
    for (const Voice& v : voices_)
        if (!v.oneShot) return &v;
    return nullptr;
}

void AudioSource::onCreated() { engine().system<AudioSystem>().add(*this); }

void AudioSource::onEnabled() {
    if (playOnAwake) play();
}

// A player switched off falls silent, as it would on a real device.
void AudioSource::onDisabled() { stop(); }

}  // namespace freerun
