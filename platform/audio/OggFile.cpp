#include "platform/audio/OggFile.h"

#include <memory>

#include "platform/audio/ClipLibrary.h"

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

std::string openProblem(int error) {
    switch (error) {
        case VORBIS_file_open_failure: return "cannot be opened";
        case VORBIS_outofmem: return "too large to decode";
        default: return "not an Ogg Vorbis file (decoder error " + std::to_string(error) + ")";
    }
}

}  // namespace

AudioClip OggFile::read(const std::string& path) {
    int error = 0;
    std::unique_ptr<stb_vorbis, VorbisCloser> vorbis(stb_vorbis_open_filename(path.c_str(), &error, nullptr));
    if (!vorbis) throw ClipError(path + ": " + openProblem(error));
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels < 1 || info.channels > 2)
        throw ClipError(path + ": unsupported format (" + std::to_string(info.channels) +
                        " channels; mono or stereo)");

    AudioClip clip;
    clip.sampleRate = static_cast<int>(info.sample_rate);
    clip.channels = info.channels;
    clip.samples.reserve(static_cast<std::size_t>(stb_vorbis_stream_length_in_samples(vorbis.get())) *
                         static_cast<std::size_t>(info.channels));
    constexpr int chunkFrames = 4096;
    std::vector<float> chunk(static_cast<std::size_t>(chunkFrames * info.channels));
    while (int frames = stb_vorbis_get_samples_float_interleaved(vorbis.get(), info.channels, chunk.data(),
                                                                 static_cast<int>(chunk.size())))
        clip.samples.insert(clip.samples.end(), chunk.begin(), chunk.begin() + frames * info.channels);
    if (int failure = stb_vorbis_get_error(vorbis.get()); failure != VORBIS__no_error)
        throw ClipError(path + ": does not decode (decoder error " + std::to_string(failure) + ")");
    return clip;
}

}  // namespace freerun
