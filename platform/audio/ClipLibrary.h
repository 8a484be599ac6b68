#pragma once

#include <stdexcept>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundCache.h"
#include "platform/core/ContentCache.h"

namespace freerun {

/// Why a clip could not be had: no file by that name, or one that does not decode.
class ClipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The content's sounds by name, each read once and shared: content/audio/NAME.wav (PCM),
/// NAME.ogg (Vorbis) or NAME.json (a sound the game generates, see ClipSynth; kept in the sound
/// cache between runs). Safe to use from several threads: the scene loader's workers and the main
/// thread each read what nobody has yet, and wait for what another is reading.
class ClipLibrary {
public:
    /// Sounds of the content under `contentRoot`, generated ones kept in `sounds`.
    ClipLibrary(std::string contentRoot, SoundCache sounds)
        : contentRoot_(std::move(contentRoot)), sounds_(std::move(sounds)) {}

    /// The clip `name` ("music/night_expressway"). Throws ClipError naming the file and the problem.
    AudioClipRef get(const std::string& name);

private:
    AudioClip read(const std::string& name) const;

    std::string contentRoot_;
    SoundCache sounds_;
    ContentCache clips_;
};

}  // namespace freerun
