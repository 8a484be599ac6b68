/*
 * Reads WAV files into clips of float samples and writes float recordings. Reading goes from a
 * size check on the file to parse(), which walks the RIFF chunks, has readFormat() accept or
 * refuse the layout, and converts each sample with sampleAt(); problems end in a ClipError that
 * names the path. Writing puts down a header with zero sizes, appends samples as they come, and
 * fills in the real sizes on close(). A recording therefore has a correct header only once its
 * Writer is closed or destroyed.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/audio/ClipLibrary.h"
#include "platform/core/ContentLimits.h"

namespace freerun {

// Writer::write() hands the floats' memory straight to the file, which gives valid WAV data only
// on a little-endian machine.
static_assert(std::endian::native == std::endian::little, "WAV files are little-endian and written as the samples lie");

namespace {

constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatFloat = 3;
// Its real format is the first two bytes of the sub-format GUID after the base fields.
constexpr std::uint16_t formatExtensible = 0xFFFE;

/// The RIFF header, the 16-byte "fmt " chunk and the "data" chunk's header.
constexpr long headerBytes = 44;

/// Little-endian fields of a file's bytes; every read past the end says the file is truncated.
class ByteReader {
public:
    // Keeps references only, so the bytes and the path must outlive the reader.
    ByteReader(const std::vector<char>& bytes, const std::string& path) : bytes_(bytes), path_(path) {}

    // The low half comes first: the bytes 44 AC 00 00 (hex) read as 0xAC44, which is 44100.
    std::uint32_t u32(std::size_t at) const { return u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16; }
    std::uint16_t u16(std::size_t at) const {
        need(at, 2);
        return static_cast<std::uint16_t>(byte(at) | byte(at + 1) << 8);
    }
    // Too few bytes left means no match rather than an error, so a tiny file is reported as not
    // being a WAVE file instead of as truncated.
    bool tagIs(std::size_t at, const char* tag) const {
        return at + 4 <= bytes_.size() && std::memcmp(bytes_.data() + at, tag, 4) == 0;
    }
    void need(std::size_t at, std::size_t count) const {
        // Subtracts instead of adding at + count, which could wrap around for a huge count and
        // pass the test.
        if (at > bytes_.size() || count > bytes_.size() - at) fail("truncated");
    }
    // Does no bounds check of its own; callers first establish the range with need(). The cast
    // stops bytes from 0x80 up from turning negative.
    unsigned byte(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
    std::size_t size() const { return bytes_.size(); }
    [[noreturn]] void fail(const std::string& problem) const { throw ClipError(path_ + ": " + problem); }

private:
    const std::vector<char>& bytes_;
    const std::string& path_;
};

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
};

// Expects the caller to have checked that `size` bytes lie at `at`. What it returns is a format
// sampleAt() can convert, with an extensible tag already replaced by the real one.
Format readFormat(const ByteReader& in, std::size_t at, std::size_t size) {
    if (size < 16) in.fail("truncated");
    Format f;
    f.tag = in.u16(at);
    f.channels = in.u16(at + 2);
    // A rate too large for int is capped instead of wrapping to a negative number, and then meets
    // the range check below.
    f.sampleRate = static_cast<int>(std::min<std::uint32_t>(in.u32(at + 4), std::numeric_limits<int>::max()));
    f.bits = in.u16(at + 14);
    if (f.tag == formatExtensible) {
        if (size < 26) in.fail("truncated");
        f.tag = in.u16(at + 24);
    }
    bool pcm = f.tag == formatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    bool floats = f.tag == formatFloat && f.bits == 32;
    if (!(pcm || floats) || f.channels < 1 || f.channels > 2 || f.sampleRate < limits::lowestSampleRate ||
        f.sampleRate > limits::highestSampleRate)
        in.fail("unsupported format (tag " + std::to_string(f.tag) + ", " + std::to_string(f.channels) +
                " channels, " + std::to_string(f.bits) + " bits, " + std::to_string(f.sampleRate) +
                " Hz; PCM 8, 16, 24 or 32-bit integer or 32-bit float, mono or stereo, " +
                std::to_string(limits::lowestSampleRate) + ".." + std::to_string(limits::highestSampleRate) + " Hz)");
    return f;
}

float sampleAt(const ByteReader& in, std::size_t at, const Format& f) {
    switch (f.bits) {
        // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -1 and 255 about 0.992;
        // the wider integer formats are signed.
        case 8: return (static_cast<float>(in.byte(at)) - 128.0f) / 128.0f;
        case 16: return static_cast<float>(static_cast<std::int16_t>(in.u16(at))) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the 32-bit word so that the shift back down
            // carries the sign: FF FF FF becomes 0xFFFFFF00, then -1.
            auto raw = static_cast<std::int32_t>(in.byte(at) << 8 | in.byte(at + 1) << 16 | in.byte(at + 2) << 24);
            return static_cast<float>(raw >> 8) / 8388608.0f;
        }
        // Only 32-bit samples get here, since readFormat() refuses other widths; the tag decides
        // between float and integer.
        default: {
            std::uint32_t raw = in.u32(at);
            if (f.tag == formatFloat) return std::bit_cast<float>(raw);
            return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(raw)) / 2147483648.0);
        }
    }
}

void put32(std::FILE* file, std::uint32_t v) {
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, file);
}

void put16(std::FILE* file, std::uint16_t v) {
    unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, file);
}

/// RIFF sizes are 32-bit; a longer recording keeps its samples and the largest size there is.
std::uint32_t riffSize(unsigned long long bytes) {
    return static_cast<std::uint32_t>(std::min<unsigned long long>(bytes, std::numeric_limits<std::uint32_t>::max()));
}

// Writes exactly headerBytes, whatever the sizes, so close() can write it again over the first one
// without touching the samples. The RIFF size leaves out its own 8-byte start: no data gives 36.
// Stereo at 44100 Hz has a block of 8 bytes and 352800 bytes per second.
void writeHeader(std::FILE* file, int sampleRate, int channels, unsigned long long dataBytes) {
    const auto blockAlign = static_cast<std::uint16_t>(channels * 4);
    std::fwrite("RIFF", 1, 4, file);
    put32(file, riffSize(dataBytes + headerBytes - 8));
    std::fwrite("WAVEfmt ", 1, 8, file);
    put32(file, 16);
    put16(file, formatFloat);
    put16(file, static_cast<std::uint16_t>(channels));
    put32(file, static_cast<std::uint32_t>(sampleRate));
    put32(file, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    put16(file, blockAlign);
    put16(file, 32);
    std::fwrite("data", 1, 4, file);
    put32(file, riffSize(dataBytes));
}

}  // namespace

AudioClip WavFile::read(const std::string& path) {
    std::error_code error;
    // Refuses an oversized file before loading it. If the size cannot be found, the check is
    // skipped and opening the file decides.
    if (auto bytes = std::filesystem::file_size(path, error); !error && bytes > limits::largestSoundFileBytes)
        throw ClipError(path + ": the file is " + std::to_string(bytes >> 20) + " MB, over the " +
                        std::to_string(limits::largestSoundFileBytes >> 20) + " MB a sound file may have");
    std::ifstream file(path, std::ios::binary);
    if (!file) throw ClipError(path + ": cannot be opened");
    return parse({std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()}, path);
}

AudioClip WavFile::parse(const std::vector<char>& bytes, const std::string& path) {
    ByteReader in(bytes, path);
    if (!in.tagIs(0, "RIFF") || !in.tagIs(8, "WAVE")) in.fail("not a RIFF WAVE file");

    Format format;
    bool haveFormat = false;
    // Chunks start after the 12 bytes of "RIFF", size and "WAVE". Unknown chunks are stepped over,
    // and fewer than 8 bytes left over cannot hold a chunk header, so they end the walk.
    for (std::size_t at = 12; at + 8 <= in.size();) {
        const std::size_t size = in.u32(at + 4);
        const std::size_t body = at + 8;
        if (in.tagIs(at, "fmt ")) {
            in.need(body, size);
            format = readFormat(in, body, size);
            haveFormat = true;
        } else if (in.tagIs(at, "data")) {
            // The format decides how the data is cut into samples, so it has to come first. This
            // also keeps frameBytes from being zero in the division below.
            if (!haveFormat) in.fail("no format chunk before the data");
            const std::size_t frameBytes = static_cast<std::size_t>(format.channels * format.bits / 8);
            in.need(body, size);
            if (size % frameBytes != 0) in.fail("truncated");
            if (static_cast<double>(size / frameBytes) > limits::longestSoundSeconds * format.sampleRate)
                in.fail("longer than the " + std::to_string(static_cast<int>(limits::longestSoundSeconds / 60)) +
                        " minutes a sound may last");
            AudioClip clip;
            clip.sampleRate = format.sampleRate;
            clip.channels = format.channels;
            const std::size_t sampleBytes = static_cast<std::size_t>(format.bits / 8);
            clip.samples.resize(size / sampleBytes);
            for (std::size_t i = 0; i < clip.samples.size(); ++i) {
                clip.samples[i] = sampleAt(in, body + i * sampleBytes, format);
                // Only float files can fail here, as their bits may spell NaN or infinity;
                // converted integers are always finite.
                if (!std::isfinite(clip.samples[i]))
                    in.fail("sample " + std::to_string(i) + " is not a finite number");
            }
            return clip;
        }
        // Chunks are padded to an even length that the size field leaves out: a 5-byte body is
        // followed by the next chunk 6 bytes on.
        at = body + size + (size & 1);
    }
    in.fail("no data chunk");
}

WavFile::Writer::Writer(const std::string& path, int sampleRate, int channels)
    : file_(std::fopen(path.c_str(), "wb")), sampleRate_(sampleRate), channels_(channels) {
    if (!file_) throw ClipError(path + ": cannot be written");
    // Reserves the header's place with sizes of zero, as the length is not known yet.
    writeHeader(file_, sampleRate_, channels_, 0);
}

WavFile::Writer::~Writer() { close(); }

void WavFile::Writer::write(const std::vector<float>& interleaved) {
    if (!file_) return;
    std::fwrite(interleaved.data(), sizeof(float), interleaved.size(), file_);
    // Counts single samples, not frames, so close() gets the data size by multiplying by four
    // bytes alone.
    samples_ += interleaved.size();
}

void WavFile::Writer::close() {
    if (!file_) return;
    std::rewind(file_);
    writeHeader(file_, sampleRate_, channels_, samples_ * sizeof(float));
    std::fclose(file_);
    // Marks the writer closed, so the destructor's close() after an explicit one does nothing and
    // later write() calls are ignored.
    file_ = nullptr;
}

}  // namespace freerun
