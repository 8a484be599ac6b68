#pragma once

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/audio/AudioClip.h"

namespace freerun {

/// Why a clip could not be had: no file by that name, or one that does not decode.
class ClipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The content's sounds by name, each read once and shared: content/audio/NAME.wav (PCM),
/// NAME.ogg (Vorbis) or NAME.json (a sound the game generates, see ClipSynth). Safe to use from
/// the scene loader's worker thread.
class ClipLibrary {
public:
    explicit ClipLibrary(std::string contentRoot) : contentRoot_(std::move(contentRoot)) {}

    /// The clip `name` ("music/night_expressway"). Throws ClipError naming the file and the problem.
    AudioClipRef get(const std::string& name);

private:
    AudioClipRef read(const std::string& name) const;

    std::string contentRoot_;
    std::mutex mutex_;
    std::map<std::string, AudioClipRef> clips_;
};

}  // namespace freerun
