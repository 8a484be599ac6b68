#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace freerun {

/// Ogg Vorbis clips of the content, decoded whole with stb_vorbis.
class OggFile {
public:
    /// The clip in the Ogg Vorbis file at `path`. Throws ClipError naming the file and the problem.
    static AudioClip read(const std::string& path);
    /// The same, from the file's bytes; `path` names it in errors.
    static AudioClip decode(const std::vector<unsigned char>& bytes, const std::string& path);
};

}  // namespace freerun
