/*
 * Finds a named sound under content/audio and shares it. get asks the cache, which is given read
 * as the way to make a clip. read checks the name, then picks a decoder by which file exists.
 */
#include "platform/audio/ClipLibrary.h"

#include <filesystem>

#include "platform/audio/OggFile.h"
#include "platform/audio/WavFile.h"

namespace freerun {

AudioClipRef ClipLibrary::get(const std::string& name) {
    return clips_.get<AudioClip>(name, [&] { return std::make_shared<const AudioClip>(read(name)); });
}

AudioClip ClipLibrary::read(const std::string& name) const {
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
        throw ClipError("\"" + name + "\" is not a clip name (a path under content/audio without its extension)");
    const std::string base = contentRoot_ + "/audio/" + name;
    AudioClip clip;
    // The order decides when several exist: with both NAME.wav and NAME.json there, the .wav is
    // read and the description ignored.
    if (std::filesystem::exists(base + ".wav")) {
        clip = WavFile::read(base + ".wav");
    } else if (std::filesystem::exists(base + ".ogg")) {
        clip = OggFile::read(base + ".ogg");
    } else if (std::filesystem::exists(base + ".json")) {
        clip = sounds_.generated(base + ".json");
    } else {
        throw ClipError("no sound \"" + name + "\": none of " + base + ".wav, .ogg or .json exists");
    }
    // Set last, because each reader returns a whole new clip; the field codec writes this name
    // out.
    clip.name = name;
    return clip;
}

}  // namespace freerun
