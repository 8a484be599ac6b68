#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/audio/AudioClip.h"

namespace freerun {

/// The sounds the game makes itself (see ClipSynth), made once and kept rather than made at
/// every start: the build makes the content's sounds into a folder of its own, and any other
/// sound (of another content folder, or of a description changed since the build) is made when
/// first asked for and kept in the player's cache folder. A kept sound is found by its
/// description and the synthesiser's version, and is used only if its file holds that very
/// description, is whole and adds up; any other file (damaged, cut short, left by another
/// description or another version of the synthesiser) is made again and written over. Safe to use
/// from several threads and processes at once: a sound is written to a file of its own and then
/// renamed into place.
class SoundCache {
public:
    /// Looks for sounds under `built` (none: nowhere), then keeps them under `folder` (none: keeps
    /// nothing and makes every other sound afresh).
    SoundCache(std::optional<std::filesystem::path> built, std::optional<std::filesystem::path> folder);

    /// The folder the build made the content's sounds in.
    static std::optional<std::filesystem::path> builtFolder();
    /// `$XDG_CACHE_HOME/freerun/sounds`, else `$HOME/.cache/freerun/sounds`; none without either.
    static std::optional<std::filesystem::path> defaultFolder();
    /// The synthesiser's version: a digest of what makes the sounds, so a changed synthesiser
    /// keeps its sounds apart from an earlier one's.
    static const std::string& synthVersion();

    /// The sound the description file at `path` describes, read from the cache or made and kept.
    /// Throws ClipError naming the file and the problem, as ClipSynth does.
    AudioClip generated(const std::string& path) const;

    /// Where, under `folder`, the sound described by `description` (the description file's
    /// bytes) is kept.
    static std::filesystem::path fileFor(const std::filesystem::path& folder, const std::string& description);

private:
    std::optional<AudioClip> readKept(const std::filesystem::path& file, const std::string& description) const;
    void keep(const std::filesystem::path& file, const std::string& description, const AudioClip& clip) const;

    std::optional<std::filesystem::path> built_;
    std::optional<std::filesystem::path> folder_;
};

}  // namespace freerun
