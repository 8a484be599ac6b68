#pragma once

#include <string>

#include "platform/audio/AudioClip.h"

namespace freerun {

/// Ogg Vorbis clips of the content, decoded whole with stb_vorbis.
class OggFile {
public:
    /// The clip in the Ogg Vorbis file at `path`. Throws ClipError naming the file and the problem.
    static AudioClip read(const std::string& path);
};

}  // namespace freerun
