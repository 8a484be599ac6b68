/*
 * Builds WAV files byte by byte in memory, writes them to a temporary folder and checks what the
 * readers make of them. The helpers nest: the little-endian writers fill a chunk body, chunk adds
 * its tag and size, and riff wraps the chunks into a whole file. Two parameterised tables feed
 * such bytes to WavFile::read, one comparing decoded samples, the other the start of the ClipError
 * message. The remaining tests cover missing files, a round trip through WavFile::Writer, and
 * OggFile::read on a stored tone and on damaged input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/OggFile.h"
#include "platform/audio/WavFile.h"

namespace freerun::test {
namespace {

// Built from a list of chars, so zero bytes are kept: 0x4000 becomes 00 40. Bits above the low 16
// are dropped.
std::string le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
std::string le32(std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }
std::string le24(std::uint32_t v) { return le16(v & 0xFFFF) + static_cast<char>(v >> 16 & 0xFF); }
std::string f32(float v) {
    std::uint32_t bits;
    // Copying the bytes gets at the bit pattern without reading the float through a pointer of
    // another type, which C++ leaves undefined.
    std::memcpy(&bits, &v, 4);
    return le32(bits);
}

/// A RIFF chunk; a body of odd length is padded as the format wants.
std::string chunk(const std::string& tag, const std::string& body, std::uint32_t declared = 0) {
    // A non-zero `declared` replaces the true size, which lets a table entry claim more data than
    // it holds. The pad byte isn't counted: "abc" gets size 3 but takes four bytes.
    return tag + le32(declared ? declared : static_cast<std::uint32_t>(body.size())) + body +
           (body.size() % 2 ? std::string(1, '\0') : "");
}

std::string fmt(unsigned tag, unsigned channels, unsigned bits, std::uint32_t rate = 8000) {
    unsigned block = channels * bits / 8;
    return chunk("fmt ", le16(tag) + le16(channels) + le32(rate) + le32(rate * block) + le16(block) + le16(bits));
}

/// WAVE_FORMAT_EXTENSIBLE around `subformat`.
std::string extensibleFmt(unsigned subformat, unsigned channels, unsigned bits) {
    unsigned block = channels * bits / 8;
    std::string guidTail = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
    return chunk("fmt ", le16(0xFFFE) + le16(channels) + le32(8000) + le32(8000 * block) + le16(block) +
                             le16(bits) + le16(22) + le16(bits) + le32(channels == 2 ? 3 : 4) + le16(subformat) +
                             std::string(guidTail.data(), 14));
}

// The size counts "WAVE" and the chunks, but not the eight bytes before it.
std::string riff(const std::string& chunks) { return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks; }

class ClipFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs going on at the same time out of each
        // other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("freerun-clips-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A parameterised test's name holds a slash before its case name, so more than one level
        // may have to be made.
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string file(const std::string& name, const std::string& bytes) const {
        std::string path = (dir / name).string();
        // The unnamed stream closes at the end of this statement, so the bytes are written out
        // before a reader opens the path.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path dir;
};

// Samples are interleaved by channel. `what` goes into the failure trace because the generated
// case names hold only an index.
struct GoodWav {
    const char* what;
    std::string bytes;
    int channels;
    std::vector<float> samples;
};

class GoodWavs : public ClipFiles, public ::testing::WithParamInterface<GoodWav> {};

TEST_P(GoodWavs, DecodeToSamplesInMinusOneToOne) {
    SCOPED_TRACE(GetParam().what);
    AudioClip clip = WavFile::read(file("good.wav", GetParam().bytes));
    EXPECT_EQ(clip.sampleRate, 8000);
    EXPECT_EQ(clip.channels, GetParam().channels);
    ASSERT_EQ(clip.samples.size(), GetParam().samples.size());
    for (std::size_t i = 0; i < clip.samples.size(); ++i)
        EXPECT_NEAR(clip.samples[i], GetParam().samples[i], 1e-6) << "sample " << i;
}

// Integers are divided by half their range: 0x4000 / 32768 is 0.5, and 0xC000 is -16384 as a
// signed number, so -0.5. Eight-bit samples are centred on 128: (0xC0 - 128) / 128 is 0.5.
INSTANTIATE_TEST_SUITE_P(Table, GoodWavs, ::testing::Values(
    GoodWav{"8-bit unsigned", riff(fmt(1, 1, 8) + chunk("data", std::string("\x00\x80\xC0", 3))), 1, {-1, 0, 0.5f}},
    GoodWav{"16-bit stereo", riff(fmt(1, 2, 16) + chunk("data", le16(0x8000) + le16(0x4000) + le16(0xC000) + le16(0))),
            2, {-1, 0.5f, -0.5f, 0}},
    GoodWav{"24-bit", riff(fmt(1, 1, 24) + chunk("data", le24(0x800000) + le24(0x400000) + le24(0xFFFFFF))),
            1, {-1, 0.5f, -1.0f / 8388608}},
    GoodWav{"32-bit integer", riff(fmt(1, 1, 32) + chunk("data", le32(0x80000000u) + le32(0x40000000))), 1, {-1, 0.5f}},
    GoodWav{"32-bit float", riff(fmt(3, 2, 32) + chunk("data", f32(0.25f) + f32(-0.75f))), 2, {0.25f, -0.75f}},
    GoodWav{"extensible", riff(extensibleFmt(1, 1, 16) + chunk("data", le16(0x4000))), 1, {0.5f}},
    GoodWav{"other chunks, odd-sized, between", riff(chunk("LIST", "abc") + fmt(1, 1, 16) + chunk("fact", "\x01\x00\x00\x00") +
                                                     chunk("data", le16(0x4000))), 1, {0.5f}},
    GoodWav{"empty data", riff(fmt(1, 1, 16) + chunk("data", "")), 1, {}}
), [](const auto& info) { return "case" + std::to_string(info.index); });

struct BrokenWav {
    std::string bytes;
    const char* problem;
};

class BrokenWavs : public ClipFiles, public ::testing::WithParamInterface<BrokenWav> {};

TEST_P(BrokenWavs, AreRefusedNamingTheFileAndTheProblem) {
    std::string path = file("broken.wav", GetParam().bytes);
    try {
        WavFile::read(path);
        FAIL() << "read a broken file";
    } catch (const ClipError& e) {
        // rfind from position 0 can match only at the start, so the message may go on after the
        // problem.
        EXPECT_EQ(std::string(e.what()).rfind(path + ": " + GetParam().problem, 0), 0u) << e.what();
    }
}

// Three 16-bit channels get six bytes, a whole frame, so that only the channel count is left to
// refuse. Truncation takes three shapes: a chunk claiming 400 bytes but holding 4, six bytes of
// four-byte stereo frames, and a file cut 10 bytes into its 16-byte format body.
INSTANTIATE_TEST_SUITE_P(Table, BrokenWavs, ::testing::Values(
    BrokenWav{"", "not a RIFF WAVE file"},
    BrokenWav{"RIFF\x04\x00\x00\x00" "AVI ", "not a RIFF WAVE file"},
    BrokenWav{"ID3\x03 some mp3 bytes", "not a RIFF WAVE file"},
    BrokenWav{riff(fmt(2, 1, 4) + chunk("data", "ab")), "unsupported format"},
    BrokenWav{riff(fmt(1, 3, 16) + chunk("data", "abcdef")), "unsupported format"},
    BrokenWav{riff(fmt(1, 1, 12) + chunk("data", "ab")), "unsupported format"},
    BrokenWav{riff(fmt(3, 1, 64) + chunk("data", "abcdefgh")), "unsupported format"},
    BrokenWav{riff(fmt(1, 1, 16, 0) + chunk("data", "ab")), "unsupported format"},
    BrokenWav{riff(extensibleFmt(2, 1, 16) + chunk("data", "ab")), "unsupported format"},
    BrokenWav{riff(fmt(1, 1, 16)), "no data chunk"},
    BrokenWav{riff(chunk("data", "ab") + fmt(1, 1, 16)), "no format chunk"},
    BrokenWav{riff(fmt(1, 1, 16) + chunk("data", "abcd", 400)), "truncated"},
    BrokenWav{riff(fmt(1, 2, 16) + chunk("data", "abcdef")), "truncated"},
    BrokenWav{riff(fmt(1, 1, 16)).substr(0, 30), "truncated"}
), [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ClipFiles, AMissingFileCannotBeOpened) {
    for (auto read : {&WavFile::read, &OggFile::read}) {
        std::string path = (dir / "none").string();
        try {
            read(path);
            FAIL() << "read a missing file";
        } catch (const ClipError& e) {
            EXPECT_EQ(std::string(e.what()), path + ": cannot be opened");
        }
    }
}

TEST_F(ClipFiles, TheWriterWritesAFileTheReaderReadsBack) {
    std::string path = (dir / "out.wav").string();
    {
        // The inner block destroys the writer before the file is read; the writer is not told in
        // advance how many samples will come.
        WavFile::Writer writer(path, 44100, 2);
        writer.write({0.5f, -0.5f});
        writer.write({1, -1, 0.25f, 0});
    }
    AudioClip clip = WavFile::read(path);
    EXPECT_EQ(clip.sampleRate, 44100);
    EXPECT_EQ(clip.channels, 2);
    EXPECT_EQ(clip.samples, (std::vector<float>{0.5f, -0.5f, 1, -1, 0.25f, 0}));
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 6 * 4);
}

TEST_F(ClipFiles, TheWriterRefusesAPlaceItCannotWrite) {
    EXPECT_THROW(WavFile::Writer((dir / "no/such/folder.wav").string(), 44100, 2), ClipError);
}

TEST(OggFiles, AVorbisToneDecodesToItsPitchAndLength) {
    AudioClip clip = OggFile::read(FREERUN_TEST_DATA "/audio/tone440.ogg");
    EXPECT_EQ(clip.sampleRate, 22050);
    EXPECT_EQ(clip.channels, 1);
    EXPECT_EQ(clip.frames(), 11025u);
    int crossings = 0;
    double sum = 0;
    for (std::size_t i = 1; i < clip.samples.size(); ++i) {
        // A rise through zero comes once a cycle, so half a second of 440 Hz gives about 220. The
        // tolerance of 4 Hz allows two crossings either way.
        crossings += clip.samples[i - 1] < 0 && clip.samples[i] >= 0;
        sum += double(clip.samples[i]) * clip.samples[i];
    }
    EXPECT_NEAR(crossings / clip.length(), 440, 4);
    EXPECT_NEAR(std::sqrt(sum / static_cast<double>(clip.samples.size())), 0.488 / std::sqrt(2), 0.02);
}

TEST_F(ClipFiles, AnUndecodableOggIsRefused) {
    std::ifstream tone(FREERUN_TEST_DATA "/audio/tone440.ogg", std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(tone), std::istreambuf_iterator<char>()};
    // A WAV under an Ogg name, the first 200 bytes of a good Ogg, and an empty file, each
    // replacing the one before.
    for (const std::string& broken : {riff(fmt(1, 1, 16) + chunk("data", "ab")), bytes.substr(0, 200), std::string()}) {
        std::string path = file("broken.ogg", broken);
        try {
            OggFile::read(path);
            ADD_FAILURE() << "decoded a broken file of " << broken.size() << " bytes";
        } catch (const ClipError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(path + ": ", 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace freerun::test
