#include "platform/audio/OpenAlOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"

namespace freerun {

namespace {

constexpr int outputRate = 44100;
constexpr int outputChannels = 2;
/// Room for one-shots played louder than the source (OpenAL Soft mixes no louder than this).
constexpr float maxSourceGain = 16;
/// A voice further than this from where its last stretch should have left it was moved.
constexpr double jumpTolerance = 1e-6;
/// Clips longer than this (the music) are streamed: a few short pieces queued on the voice's
/// source and filled again as they are played, so no clip is copied whole into OpenAL, where
/// every track played would stay, and none costs its frame a long copy when it starts.
constexpr float streamedFrom = 10;
constexpr double streamPieceSeconds = 0.25;
constexpr int streamPieces = 4;

/// Where `voice` of `source` stands after `seconds` more, as AudioSource::advance moves it.
double positionAfter(const AudioSource& source, const AudioSource::Voice& voice, double seconds) {
    if (source.paused()) return voice.position;
    double next = voice.position + seconds * std::max(source.pitch, 0.0f);
    double length = voice.clip->length();
    if (!voice.oneShot && source.loop && length > 0 && next >= length) next = std::fmod(next, length);
    return next;
}

}  // namespace

struct OpenAlOutput::Device {
    /// An OpenAL source sounding one voice, and where the voice should stand at the next render.
    struct VoiceSource {
        ALuint source = 0;
        double expectedPosition = 0;
        /// Placed in the world rather than at the listener.
        bool placed = false;
        /// A streamed voice's pieces, and the clip's frame the next piece queued begins at.
        std::vector<ALuint> pieces;
        std::size_t streamFrame = 0;
    };
    /// A clip's samples in OpenAL; the clip is watched, not kept, so its memory goes with its players.
    struct ClipBuffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    Log& log;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    std::map<std::uint64_t, VoiceSource> voices;
    std::map<const AudioClip*, ClipBuffer> buffers;
    double secondsAsked = 0;
    long long framesRendered = 0;
    std::vector<float> rendered;
    std::unique_ptr<WavFile::Writer> recording;

    explicit Device(Log& l) : log(l) {}
    ~Device() {
        if (context) {
            alcMakeContextCurrent(context);
            for (auto& [id, v] : voices) release(v);
            for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    /// Makes the context that mixes for `device`; false if OpenAL refuses.
    bool makeContext(const ALCint* attributes) {
        context = alcCreateContext(device, attributes);
        if (!context) return false;
        alcMakeContextCurrent(context);
        return true;
    }

    void render(const std::vector<AudioSource*>& sources, const AudioMixer& mixer, double seconds, const Listener& listener);
    void forgetGoneVoices(const std::vector<AudioSource*>& sources);
    void forgetVoice(std::uint64_t id);
    void forgetGoneClips();
    static void release(VoiceSource& v);
    /// Takes back the pieces a streamed voice has played and queues them again, filled from where
    /// the stream stands; from `voice`'s position afresh when `restart`.
    static void stream(VoiceSource& v, const AudioSource& source, const AudioSource::Voice& voice, bool restart);
    void update(const AudioSource& source, const AudioSource::Voice& voice, float gain, double seconds);
    ALuint bufferFor(const AudioClipRef& clip);
    void renderFrames(double seconds);
};

// Voices that went are let go before any buffer, so no buffer is still queued on a source when
// its clip's memory is reused by a new clip.
void OpenAlOutput::Device::render(const std::vector<AudioSource*>& sources, const AudioMixer& mixer, double seconds,
                                  const Listener& listener) {
    if (!context) return;
    alcMakeContextCurrent(context);
    forgetGoneVoices(sources);
    forgetGoneClips();
    // OpenAL's axes are right-handed: the world's forward axis is its backward one.
    alListener3f(AL_POSITION, listener.position.x, listener.position.y, -listener.position.z);
    alListener3f(AL_VELOCITY, listener.velocity.x, listener.velocity.y, -listener.velocity.z);
    const float orientation[] = {listener.forward.x, listener.forward.y, -listener.forward.z,
                                 listener.up.x,      listener.up.y,      -listener.up.z};
    alListenerfv(AL_ORIENTATION, orientation);
    for (const AudioSource* s : sources) {
        float gain = mixer.groupGain(s->output);
        if (s->spatial) {
            // Fading out over the last fifth of the reach, and not sounded at all past it, so the
            // far traffic takes none of OpenAL's sources.
            const float d = (s->heardAt() - listener.position).magnitude();
            gain *= std::clamp((s->maxDistance - d) / (0.2f * s->maxDistance), 0.0f, 1.0f);
            if (gain <= 0) {
                for (const AudioSource::Voice& v : s->voices()) forgetVoice(v.id);
                continue;
            }
        }
        for (const AudioSource::Voice& v : s->voices())
            if (v.clip && v.clip->frames() > 0 && v.clip->sampleRate > 0) update(*s, v, gain, seconds);
    }
    if (loopback) renderFrames(seconds);
}

void OpenAlOutput::Device::release(VoiceSource& v) {
    alDeleteSources(1, &v.source);
    if (!v.pieces.empty()) alDeleteBuffers(static_cast<ALsizei>(v.pieces.size()), v.pieces.data());
}

void OpenAlOutput::Device::forgetVoice(std::uint64_t id) {
    if (auto it = voices.find(id); it != voices.end()) {
        release(it->second);
        voices.erase(it);
    }
}

void OpenAlOutput::Device::forgetGoneVoices(const std::vector<AudioSource*>& sources) {
    std::map<std::uint64_t, VoiceSource> kept;
    for (const AudioSource* s : sources)
        for (const AudioSource::Voice& v : s->voices())
            if (auto it = voices.find(v.id); it != voices.end()) kept.insert(voices.extract(it));
    for (auto& [id, v] : voices) release(v);
    voices = std::move(kept);
}

void OpenAlOutput::Device::forgetGoneClips() {
    std::erase_if(buffers, [](auto& entry) {
        if (!entry.second.clip.expired()) return false;
        alDeleteBuffers(1, &entry.second.buffer);
        return true;
    });
}

void OpenAlOutput::Device::update(const AudioSource& source, const AudioSource::Voice& voice, float gain,
                                  double seconds) {
    auto [it, isNew] = voices.try_emplace(voice.id);
    VoiceSource& v = it->second;
    if (isNew) {
        alGetError();
        alGenSources(1, &v.source);
        // Past OpenAL Soft's number of sources a voice goes unheard, and is tried again next render.
        if (alGetError() != AL_NO_ERROR) {
            voices.erase(it);
            return;
        }
        const bool stereo = voice.clip->channels == 2;
        if (voice.clip->length() > streamedFrom) {
            v.pieces.resize(streamPieces);
            alGenBuffers(streamPieces, v.pieces.data());
        } else {
            alSourcei(v.source, AL_BUFFER, static_cast<ALint>(bufferFor(voice.clip)));
        }
        v.placed = source.spatial && !stereo;
        alSourcei(v.source, AL_SOURCE_RELATIVE, v.placed ? AL_FALSE : AL_TRUE);
        alSource3f(v.source, AL_POSITION, 0, 0, 0);
        alSourcef(v.source, AL_MAX_GAIN, maxSourceGain);
        // A stereo clip keeps its sides; only mono clips are for placing in the world.
        alSourcei(v.source, AL_DIRECT_CHANNELS_SOFT, stereo ? AL_TRUE : AL_FALSE);
        if (v.placed) {
            alSourcef(v.source, AL_REFERENCE_DISTANCE, source.minDistance);
            alSourcef(v.source, AL_MAX_DISTANCE, source.maxDistance);
        }
    }
    if (v.placed) {
        const Vec3 at = source.heardAt(), moving = source.heardVelocity();
        alSource3f(v.source, AL_POSITION, at.x, at.y, -at.z);
        alSource3f(v.source, AL_VELOCITY, moving.x, moving.y, -moving.z);
    }
    const float pitch = std::max(source.pitch, 0.0f);
    alSourcef(v.source, AL_GAIN, source.volume() * voice.volumeScale * gain);
    if (pitch > 0) alSourcef(v.source, AL_PITCH, pitch);
    const bool streamed = !v.pieces.empty();
    // A streamed voice loops by filling its pieces round the clip's end.
    alSourcei(v.source, AL_LOOPING, !streamed && !voice.oneShot && source.loop ? AL_TRUE : AL_FALSE);

    const bool moved = isNew || std::abs(voice.position - v.expectedPosition) > jumpTolerance;
    if (streamed) stream(v, source, voice, moved);
    else if (moved) alSourcef(v.source, AL_SEC_OFFSET, static_cast<float>(voice.position));
    ALint state = AL_INITIAL, queued = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
    const bool sounding = !source.paused() && pitch > 0;
    // A source OpenAL ran to its end stays stopped unless the voice was moved: starting it
    // again would start it over. A streamed one that ran out of pieces goes on with the new ones.
    if (sounding && (state == AL_INITIAL || state == AL_PAUSED || (state == AL_STOPPED && (moved || (streamed && queued > 0)))))
        alSourcePlay(v.source);
    else if (!sounding && state == AL_PLAYING)
        alSourcePause(v.source);
    v.expectedPosition = positionAfter(source, voice, seconds);
}

void OpenAlOutput::Device::stream(VoiceSource& v, const AudioSource& source, const AudioSource::Voice& voice,
                                  bool restart) {
    const AudioClip& clip = *voice.clip;
    const std::size_t frames = clip.frames(), channels = static_cast<std::size_t>(clip.channels);
    std::vector<ALuint> free;
    if (restart) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        free = v.pieces;
        v.streamFrame = std::min(frames, static_cast<std::size_t>(std::llround(voice.position * clip.sampleRate)));
    } else {
        ALint played = 0;
        alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &played);
        free.resize(static_cast<std::size_t>(played));
        if (played > 0) alSourceUnqueueBuffers(v.source, played, free.data());
    }
    const bool loops = !voice.oneShot && source.loop;
    const auto pieceFrames = static_cast<std::size_t>(std::lround(streamPieceSeconds * clip.sampleRate));
    std::vector<float> piece;
    for (ALuint buffer : free) {
        piece.clear();
        while (piece.size() < pieceFrames * channels) {
            if (v.streamFrame >= frames) {
                if (!loops) break;
                v.streamFrame = 0;
            }
            const std::size_t take = std::min(pieceFrames - piece.size() / channels, frames - v.streamFrame);
            const auto from = clip.samples.begin() + static_cast<std::ptrdiff_t>(v.streamFrame * channels);
            piece.insert(piece.end(), from, from + static_cast<std::ptrdiff_t>(take * channels));
            v.streamFrame += take;
        }
        if (piece.empty()) break;
        alBufferData(buffer, clip.channels == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, piece.data(),
                     static_cast<ALsizei>(piece.size() * sizeof(float)), clip.sampleRate);
        alSourceQueueBuffers(v.source, 1, &buffer);
    }
}

// Entries of clips that are gone were dropped at the start of the render, so a clip found by its
// address is that clip.
ALuint OpenAlOutput::Device::bufferFor(const AudioClipRef& clip) {
    auto [it, isNew] = buffers.try_emplace(clip.get());
    ClipBuffer& entry = it->second;
    if (!isNew) return entry.buffer;
    entry.clip = clip;
    alGenBuffers(1, &entry.buffer);
    alBufferData(entry.buffer, clip->channels == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32,
                 clip->samples.data(), static_cast<ALsizei>(clip->frames() * clip->channels * sizeof(float)),
                 clip->sampleRate);
    return entry.buffer;
}

void OpenAlOutput::Device::renderFrames(double seconds) {
    secondsAsked += std::max(seconds, 0.0);
    const auto target = std::llround(secondsAsked * outputRate);
    const auto frames = static_cast<ALCsizei>(target - framesRendered);
    framesRendered = target;
    rendered.assign(static_cast<std::size_t>(frames) * outputChannels, 0.0f);
    if (frames > 0) alcRenderSamplesSOFT(device, rendered.data(), frames);
    if (recording) recording->write(rendered);
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::loopback(Log& log) {
    auto d = std::make_unique<Device>(log);
    d->loopback = true;
    d->device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!d->device || !alcIsRenderFormatSupportedSOFT(d->device, outputRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT))
        throw std::runtime_error("OpenAL Soft cannot render 44100 Hz stereo float samples");
    // The limiter and HRTF would shape the sound by the machine's settings; a render is to
    // sound the same everywhere.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, outputRate, ALC_HRTF_SOFT, ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
    if (!d->makeContext(attributes)) throw std::runtime_error("OpenAL Soft's loopback device makes no context");
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(d)));
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::device(Log& log) {
    auto d = std::make_unique<Device>(log);
    d->device = alcOpenDevice(nullptr);
    if (!d->device || !d->makeContext(nullptr)) {
        if (d->device) alcCloseDevice(d->device);
        d->device = nullptr;
        log.write("no sound device: the game runs silent");
    }
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(d)));
}

OpenAlOutput::OpenAlOutput(std::unique_ptr<Device> device) : device_(std::move(device)) {}

OpenAlOutput::~OpenAlOutput() = default;

bool OpenAlOutput::hasDevice() const { return device_->context != nullptr; }

void OpenAlOutput::render(const std::vector<AudioSource*>& sources, const AudioMixer& mixer, double seconds,
                          const Listener& listener) {
    device_->render(sources, mixer, seconds, listener);
}

void OpenAlOutput::render(const std::vector<AudioSource*>& sources, const AudioMixer& mixer, double seconds) {
    render(sources, mixer, seconds, Listener{});
}

// A sound device plays on its own clock, where there is nothing to write down.
void OpenAlOutput::recordTo(const std::string& path) {
    if (!device_->loopback) {
        device_->log.write("cannot record a sound device: " + path + " is not written");
        return;
    }
    device_->recording = std::make_unique<WavFile::Writer>(path, outputRate, outputChannels);
}

const std::vector<float>& OpenAlOutput::lastRendered() const { return device_->rendered; }

}  // namespace freerun
