#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"

namespace freerun {

/// A sound in memory: mono or stereo samples in −1..1 at one sample rate.
struct AudioClip {
    /// Its name in the content ("music/night_expressway"), or a made-up one for clips made in code.
    std::string name;
    int sampleRate = 22050;
    /// 1 or 2; stereo samples are interleaved left, right.
    int channels = 1;
    std::vector<float> samples;

    /// Sample frames (one per channel set).
    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    /// In seconds at pitch 1.
    float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0; }
};

/// Clips are shared: every player of a clip plays the one copy the content loaded.
using AudioClipRef = std::shared_ptr<const AudioClip>;

/// Written as the clip's name under content/audio, without the extension; the file
/// (NAME.wav, NAME.ogg or NAME.json for a generated sound) is read when the scene loads, and a
/// missing or undecodable one fails the load. null is no clip.
template <>
struct FieldCodec<AudioClipRef> {
    static void decode(const Value& v, AudioClipRef& out, const FieldContext& ctx);
    static Value encode(const AudioClipRef& clip);
};

}  // namespace freerun
