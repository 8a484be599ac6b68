#include "platform/audio/OggFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/audio/ClipLibrary.h"
#include "platform/core/ContentLimits.h"

// The decoder is compiled here, whole; only the file-reading API is needed.
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_INTEGER_CONVERSION
#include <stb/stb_vorbis.h>
// It leaves its channel-mixing shorthands defined.
#undef L
#undef C
#undef R

namespace freerun {

namespace {

struct VorbisCloser {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

/// The first `count` packets of the stream, joined from the lacing of its first pages; fewer if
/// the pages end or break off first.
std::vector<std::vector<unsigned char>> firstPackets(const std::vector<unsigned char>& bytes, std::size_t count) {
    std::vector<std::vector<unsigned char>> packets(1);
    std::size_t at = 0;
    while (packets.size() <= count && at + 27 <= bytes.size() && std::equal(bytes.begin() + static_cast<long>(at),
                                                                            bytes.begin() + static_cast<long>(at) + 4,
                                                                            "OggS")) {
        const std::size_t segments = bytes[at + 26];
        std::size_t body = at + 27 + segments;
        if (body > bytes.size()) break;
        for (std::size_t s = 0; s < segments && packets.size() <= count; ++s) {
            const std::size_t lace = bytes[at + 27 + s];
            if (body + lace > bytes.size()) return {packets.begin(), packets.end() - 1};
            packets.back().insert(packets.back().end(), bytes.begin() + static_cast<long>(body),
                                  bytes.begin() + static_cast<long>(body + lace));
            body += lace;
            if (lace < 255) packets.emplace_back();
        }
        at = body;
    }
    packets.pop_back();
    return packets;
}

/// Whether the comment packet's lengths fit inside it. The decoder takes them on trust, and a
/// count it cannot allocate for leaves it freeing pointers it never set.
bool commentsFit(const std::vector<unsigned char>& packet) {
    std::size_t at = 7;  // the packet type and "vorbis"
    auto length = [&](std::size_t& out) {
        if (at + 4 > packet.size()) return false;
        out = std::size_t{packet[at]} | std::size_t{packet[at + 1]} << 8 | std::size_t{packet[at + 2]} << 16 |
              std::size_t{packet[at + 3]} << 24;
        at += 4;
        return true;
    };
    std::size_t vendor = 0, comments = 0;
    if (!length(vendor) || vendor > packet.size() - at) return false;
    at += vendor;
    if (!length(comments) || comments > (packet.size() - at) / 4) return false;
    for (std::size_t i = 0; i < comments; ++i) {
        std::size_t comment = 0;
        if (!length(comment) || comment > packet.size() - at) return false;
        at += comment;
    }
    return true;
}

std::string openProblem(int error) {
    switch (error) {
        case VORBIS_file_open_failure: return "cannot be opened";
        case VORBIS_outofmem: return "too large to decode";
        default: return "not an Ogg Vorbis file (decoder error " + std::to_string(error) + ")";
    }
}

}  // namespace

AudioClip OggFile::read(const std::string& path) {
    std::error_code error;
    if (auto bytes = std::filesystem::file_size(path, error); !error && bytes > limits::largestSoundFileBytes)
        throw ClipError(path + ": the file is " + std::to_string(bytes >> 20) + " MB, over the " +
                        std::to_string(limits::largestSoundFileBytes >> 20) + " MB a sound file may have");
    std::ifstream file(path, std::ios::binary);
    if (!file) throw ClipError(path + ": cannot be opened");
    return decode({std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()}, path);
}

AudioClip OggFile::decode(const std::vector<unsigned char>& bytes, const std::string& path) {
    // Every Vorbis stream opens with three whole header packets; the decoder reads a cut-off one
    // past its end as lengths of four billion.
    auto headers = firstPackets(bytes, 3);
    if (headers.size() < 3 || !commentsFit(headers[1]))
        throw ClipError(path + ": not an Ogg Vorbis file (its headers are cut short or damaged)");
    int error = 0;
    std::unique_ptr<stb_vorbis, VorbisCloser> vorbis(
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr));
    if (!vorbis) throw ClipError(path + ": " + openProblem(error));
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels < 1 || info.channels > 2 || info.sample_rate < limits::lowestSampleRate ||
        info.sample_rate > limits::highestSampleRate)
        throw ClipError(path + ": unsupported format (" + std::to_string(info.channels) + " channels, " +
                        std::to_string(info.sample_rate) + " Hz; mono or stereo, " +
                        std::to_string(limits::lowestSampleRate) + ".." +
                        std::to_string(limits::highestSampleRate) + " Hz)");

    AudioClip clip;
    clip.sampleRate = static_cast<int>(info.sample_rate);
    clip.channels = info.channels;
    // The stream's own length is only what its last page claims; the decode stops at the longest
    // sound whatever it says.
    const auto longest = static_cast<std::size_t>(limits::longestSoundSeconds * info.sample_rate);
    const auto claimed = static_cast<std::size_t>(stb_vorbis_stream_length_in_samples(vorbis.get()));
    clip.samples.reserve(std::min(claimed, longest) * static_cast<std::size_t>(info.channels));
    constexpr int chunkFrames = 4096;
    std::vector<float> chunk(static_cast<std::size_t>(chunkFrames * info.channels));
    while (int frames = stb_vorbis_get_samples_float_interleaved(vorbis.get(), info.channels, chunk.data(),
                                                                 static_cast<int>(chunk.size()))) {
        clip.samples.insert(clip.samples.end(), chunk.begin(), chunk.begin() + frames * info.channels);
        if (clip.samples.size() > longest * static_cast<std::size_t>(info.channels))
            throw ClipError(path + ": longer than the " +
                            std::to_string(static_cast<int>(limits::longestSoundSeconds / 60)) +
                            " minutes a sound may last");
    }
    if (int failure = stb_vorbis_get_error(vorbis.get()); failure != VORBIS__no_error)
        throw ClipError(path + ": does not decode (decoder error " + std::to_string(failure) + ")");
    return clip;
}

}  // namespace freerun
