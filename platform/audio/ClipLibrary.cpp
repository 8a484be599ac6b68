#include "platform/audio/ClipLibrary.h"

#include <filesystem>

#include "platform/audio/ClipSynth.h"
#include "platform/audio/OggFile.h"
#include "platform/audio/WavFile.h"

namespace freerun {

AudioClipRef ClipLibrary::get(const std::string& name) {
    std::lock_guard lock(mutex_);
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    AudioClipRef clip = read(name);
    clips_.emplace(name, clip);
    return clip;
}

AudioClipRef ClipLibrary::read(const std::string& name) const {
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
        throw ClipError("\"" + name + "\" is not a clip name (a path under content/audio without its extension)");
    const std::string base = contentRoot_ + "/audio/" + name;
    AudioClip clip;
    if (std::filesystem::exists(base + ".wav")) {
        clip = WavFile::read(base + ".wav");
    } else if (std::filesystem::exists(base + ".ogg")) {
        clip = OggFile::read(base + ".ogg");
    } else if (std::filesystem::exists(base + ".json")) {
        clip = ClipSynth::generateFile(base + ".json");
    } else {
        throw ClipError("no sound \"" + name + "\": none of " + base + ".wav, .ogg or .json exists");
    }
    clip.name = name;
    return std::make_shared<const AudioClip>(std::move(clip));
}

}  // namespace freerun
