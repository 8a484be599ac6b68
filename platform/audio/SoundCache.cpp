/*
 * Serves generated sounds from disk where it can and synthesises them where it cannot. generated()
 * reads the description's bytes, tries the built folder and then the cache folder through
 * readKept(), and on a miss makes the clip and hands it to keep(). readKept() and keep() are two
 * halves of one file layout: fields must be read in the order they are written, because both sides
 * run the same bytes through a digest that closes the file. Trouble with a kept file or with
 * saving one counts as a miss, so the sound is then made afresh.
 */
#include "platform/audio/SoundCache.h"

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/Digest.h"

#if !defined(FREERUN_SYNTH_VERSION) || !defined(FREERUN_BUILT_SOUNDS)
#error "the build names the synthesiser's version and the folder it makes the content's sounds in"
#endif

namespace freerun {

namespace {

namespace fs = std::filesystem;

constexpr char magic[8] = {'F', 'R', 'S', 'O', 'U', 'N', 'D', '1'};
// Written as the machine writes it; read back as anything else, the file is not ours.
constexpr std::uint32_t byteOrder = 0x01020304;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ClipError(path + ": cannot be read");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// Reads into `digest` as it goes.
class Reader {
public:
    Reader(std::istream& in, Digest& digest) : in_(in), digest_(digest) {}
    // Only a complete read reaches the digest; a short one returns false, and readKept() then
    // gives the file up.
    bool read(void* into, std::size_t size) {
        if (!in_.read(static_cast<char*>(into), static_cast<std::streamsize>(size))) return false;
        digest_.add(into, size);
        return true;
    }
    template <class T>
    bool read(T& value) {
        return read(&value, sizeof value);
    }

private:
    std::istream& in_;
    Digest& digest_;
};

}  // namespace

SoundCache::SoundCache(std::optional<fs::path> built, std::optional<fs::path> folder)
    : built_(std::move(built)), folder_(std::move(folder)) {}

std::optional<fs::path> SoundCache::builtFolder() { return fs::path(FREERUN_BUILT_SOUNDS); }

std::optional<fs::path> SoundCache::defaultFolder() {
    // A variable that is set but empty counts as unset, so the path is not built from an empty
    // base.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return fs::path(xdg) / "freerun" / "sounds";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache" / "freerun" / "sounds";
    return std::nullopt;
}

const std::string& SoundCache::synthVersion() {
    static const std::string version = FREERUN_SYNTH_VERSION;
    return version;
}

// The version is a folder level of its own, which lets keep() drop the sounds of other versions by
// removing whole folders. The file name is a digest of the description, so editing the description
// leads to a different file.
fs::path SoundCache::fileFor(const fs::path& folder, const std::string& description) {
    Digest key;
    key.add(description.data(), description.size());
    return folder / synthVersion() / (key.hex() + ".sound");
}

AudioClip SoundCache::generated(const std::string& path) const {
    if (!built_ && !folder_) return ClipSynth::generateFile(path);
    const std::string description = readBytes(path);
    // The built folder comes first; keep() writes only to folder_, so the built sounds are never
    // changed from here.
    for (const auto& folder : {built_, folder_})
        if (folder)
            if (std::optional<AudioClip> kept = readKept(fileFor(*folder, description), description))
                return std::move(*kept);
    AudioClip made = ClipSynth::generateFile(path);
    if (folder_) keep(fileFor(*folder_, description), description, made);
    return made;
}

std::optional<AudioClip> SoundCache::readKept(const fs::path& file, const std::string& description) const {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    Digest digest;
    Reader r(in, digest);
    char fileMagic[sizeof magic];
    std::uint32_t order = 0, versionSize = 0, descriptionSize = 0;
    if (!r.read(fileMagic, sizeof fileMagic) || std::memcmp(fileMagic, magic, sizeof magic) != 0) return std::nullopt;
    if (!r.read(order) || order != byteOrder) return std::nullopt;
    // The stored size is compared with the expected one before a string of that size is allocated,
    // so a damaged length field cannot ask for a huge buffer. The description below is handled the
    // same way.
    if (!r.read(versionSize) || versionSize != synthVersion().size()) return std::nullopt;
    std::string version(versionSize, '\0');
    if (!r.read(version.data(), version.size()) || version != synthVersion()) return std::nullopt;
    if (!r.read(descriptionSize) || descriptionSize != description.size()) return std::nullopt;
    std::string kept(descriptionSize, '\0');
    // The file name is only a digest, so the whole description is compared too; two descriptions
    // that share a digest cannot get each other's sound.
    if (!r.read(kept.data(), kept.size()) || kept != description) return std::nullopt;

    AudioClip clip;
    std::uint64_t count = 0;
    if (!r.read(clip.sampleRate) || !r.read(clip.channels) || !r.read(count)) return std::nullopt;
    // The samples must be what is left of the file, less the digest at its end.
    std::error_code failed;
    const auto size = fs::file_size(file, failed);
    const auto at = static_cast<std::uint64_t>(in.tellg());
    // For 1000 samples, the file must end exactly 4000 + 8 bytes after the count field; both a cut
    // file and one with extra bytes fail here.
    if (failed || clip.sampleRate <= 0 || (clip.channels != 1 && clip.channels != 2) ||
        size != at + count * sizeof(float) + sizeof(std::uint64_t))
        return std::nullopt;
    clip.samples.resize(count);
    if (!r.read(clip.samples.data(), count * sizeof(float))) return std::nullopt;
    // Taken before the stored digest is read, and that read goes straight to the stream instead of
    // through the Reader: keep() computes its digest over everything but the digest itself.
    const std::uint64_t expected = digest.value();
    std::uint64_t stored = 0;
    if (!in.read(reinterpret_cast<char*>(&stored), sizeof stored) || stored != expected) return std::nullopt;
    return clip;
}

// Saves a clip as a side benefit: failures are swallowed, since the caller already holds the sound
// it needs.
void SoundCache::keep(const fs::path& file, const std::string& description, const AudioClip& clip) const {
    std::error_code failed;
    const fs::path versionFolder = file.parent_path();
    // Must be asked before create_directories(), after which the folder would always exist. Old
    // versions are thus cleared only when this version's folder is first made, not on each save.
    const bool fresh = !fs::exists(versionFolder, failed);
    fs::create_directories(versionFolder, failed);
    if (failed) return;  // nothing kept; the sound is made again next time
    if (fresh)
        // Sounds of other versions of the synthesiser will not be asked for again.
        for (const auto& entry : fs::directory_iterator(versionFolder.parent_path(), failed))
            if (entry.path() != versionFolder) fs::remove_all(entry.path(), failed);

    // The process id separates processes and the counter separates threads within one, so two
    // writers of the same sound do not share a part file. It lies beside the final file, which
    // keeps the rename within one file system.
    static std::atomic<unsigned> written{0};
    const fs::path part = file.string() + "." + std::to_string(getpid()) + "-" + std::to_string(++written) + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        Digest digest;
        auto put = [&](const void* data, std::size_t size) {
            out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
            digest.add(data, size);
        };
        const auto versionSize = static_cast<std::uint32_t>(synthVersion().size());
        const auto descriptionSize = static_cast<std::uint32_t>(description.size());
        const auto count = static_cast<std::uint64_t>(clip.samples.size());
        put(magic, sizeof magic);
        put(&byteOrder, sizeof byteOrder);
        put(&versionSize, sizeof versionSize);
        put(synthVersion().data(), versionSize);
        put(&descriptionSize, sizeof descriptionSize);
        put(description.data(), descriptionSize);
        put(&clip.sampleRate, sizeof clip.sampleRate);
        put(&clip.channels, sizeof clip.channels);
        put(&count, sizeof count);
        put(clip.samples.data(), clip.samples.size() * sizeof(float));
        const std::uint64_t check = digest.value();
        out.write(reinterpret_cast<const char*>(&check), sizeof check);
        // A stream stays failed after a failed write, so this one check covers all the writes
        // above as well as the flush. The incomplete part file is removed and never reaches the
        // final name.
        if (!out.flush()) {
            out.close();
            fs::remove(part, failed);
            return;
        }
    }
    // Runs after the block has closed the stream. Renaming replaces a damaged file of that name in
    // one step, so readers find either the old file or the complete new one.
    fs::rename(part, file, failed);
    if (failed) fs::remove(part, failed);
}

}  // namespace freerun
