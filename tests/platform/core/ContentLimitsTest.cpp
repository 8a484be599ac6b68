/*
 * Feeds readers of game content with values past what they accept and checks that each is refused
 * with a message telling why. OverLimits runs a whole reader per case and looks for a piece of the
 * exception's text; PhysicalFields sets one field of a new component through the registry and
 * expects either acceptance or a FieldError. Inputs are built in memory, apart from the project
 * files, which go through a temporary folder, and one Ogg file kept with the test data. The limits
 * stand in the messages as text, so changing one means changing its case here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

#include <unistd.h>

#include "platform/PlatformComponents.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/OggFile.h"
#include "platform/audio/WavFile.h"
#include "platform/input/InputScript.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/JsonValue.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneError.h"
#include "platform/world/RoadDescription.h"
#include "script/GameComponents.h"

namespace freerun {
namespace {

namespace fs = std::filesystem;

std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

/// A mono WAV file of 16-bit samples at `rate` with `frames` silent frames, or 32-bit floats
/// holding `sample` once.
std::vector<char> wav(int rate, int bits, std::size_t frames, float sample = 0) {
    // WAV stores numbers lowest byte first: 8000, which is 0x1F40, goes out in four bytes as 40 1F
    // 00 00.
    auto put = [](std::vector<char>& out, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
    };
    std::vector<char> out{'R', 'I', 'F', 'F'};
    const std::size_t data = frames * static_cast<std::size_t>(bits / 8);
    // Counts what follows this field: 4 bytes of WAVE, 24 of the format chunk and 8 of the data
    // chunk's head make 36, then come the samples.
    put(out, static_cast<std::uint32_t>(36 + data), 4);
    for (char c : std::string("WAVEfmt ")) out.push_back(c);
    put(out, 16, 4);
    // Format 3 is floating point, 1 is integer PCM; the field after it is the channel count.
    put(out, bits == 32 ? 3 : 1, 2);
    put(out, 1, 2);
    put(out, static_cast<std::uint32_t>(rate), 4);
    put(out, static_cast<std::uint32_t>(rate * bits / 8), 4);
    put(out, static_cast<std::uint32_t>(bits / 8), 2);
    put(out, static_cast<std::uint32_t>(bits), 2);
    for (char c : std::string("data")) out.push_back(c);
    put(out, static_cast<std::uint32_t>(data), 4);
    for (std::size_t i = 0; i < frames; ++i) {
        std::uint32_t raw = 0;
        // Copies the bits as they are. A conversion to an integer would lose the NaN that one case
        // is about.
        if (bits == 32) std::memcpy(&raw, &sample, 4);
        put(out, raw, bits / 8);
    }
    return out;
}

// Left open after "parts": the caller adds the list and the closing brace. The instrument text
// likewise leaves its part open, hence the "}]}" put after it, which ends part, list and file.
const std::string music = R"({"kind": "music", "sampleRate": 8000, "tempo": 120, "bars": 2, "progression": ["C"], "parts": )";
const std::string instrument = R"("instrument": {"wave": "sine"})";

/// A file the game reads with a number, a length or a count beyond what content may ask for.
struct OverLimit {
    const char* what;
    std::function<void()> read;
    const char* message;
};

// GoogleTest finds this by the argument's type and prints the case with it; otherwise it would
// show the struct's raw bytes, and the test names are only case numbers.
void PrintTo(const OverLimit& c, std::ostream* out) { *out << c.what; }

class OverLimits : public ::testing::TestWithParam<OverLimit> {};

// Each of these took seconds to minutes and gigabytes, or ran to NaN, before it was refused.
TEST_P(OverLimits, AreRefusedAtLoadWithAClearMessage) {
    try {
        GetParam().read();
        // FAIL() records the failure and returns, so reading without complaint ends the test here
        // and does not reach the text check.
        FAIL() << "read " << GetParam().what;
    } catch (const std::exception& e) {
        // Any standard exception will do, but the text must match, so a file refused for some
        // other reason fails the case.
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

void road(const std::string& roads) { RoadDescription::parse(R"({"roads": )" + roads + "}", "Roads.json"); }
void sound(const std::string& text) {
    ClipSynth::generate(valueFromJson(parseJsonFile(text, "sound.json")), "sound.json");
}
void project(const std::string& text) {
    fs::path dir = fs::temp_directory_path() / ("freerun-limits-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "project.json") << text;
    // The read below is meant to throw, so the folder is removed by a destructor, which runs on
    // that way out as well.
    struct Gone {
        fs::path dir;
        ~Gone() { fs::remove_all(dir); }
    } gone{dir};
    readProjectFile((dir / "project.json").string());
}

INSTANTIATE_TEST_SUITE_P(Table, OverLimits, ::testing::Values(
    // One point a thousand kilometres out took 14 s and 3.1 GB to build.
    OverLimit{"a road point beyond the world", [] {
                  road(R"([{"name": "R", "points": [[0, 10, 0], [-1e6, 10, 0]], "width": 10, "lanes": 2}])");
              }, "Roads.json: road \"R\": point 1 lies 1000000 m out, beyond the 100000 m the world reaches"},
    OverLimit{"roads longer than a world needs", [] {
                  // R alone is exactly 100 km and passes; S is the one that goes over, so the
                  // message names it. The points all lie within the 100,000 m reach, so only the
                  // sum is at fault.
                  road(R"([{"name": "R", "points": [[-50000, 0, 0], [50000, 0, 0]], "width": 10, "lanes": 2},
                           {"name": "S", "points": [[0, 0, -50000], [0, 0, 50000]], "width": 10, "lanes": 2}])");
              }, "road \"S\": takes the roads of the file past 100 km"},
    OverLimit{"a road wider than any", [] {
                  road(R"([{"name": "R", "points": [[0, 0, 0], [10, 0, 0]], "width": 1000, "lanes": 2}])");
              }, "\"width\" must be above 0 and at most 100 m"},
    // A 100,000-step rhythm took 35 s to make; 20 million steps ran out of memory.
    OverLimit{"a rhythm of too many steps", [] {
                  sound(music + R"([{"play": "bass", "rhythm": ")" + std::string(65, 'x') + "\", " + instrument + "}]}");
              }, "sound.json: \"parts[0].rhythm\" has a bar of 65 steps, more than the 64 a bar may have"},
    OverLimit{"too many parts", [] {
                  // 32 parts, each followed by a comma, and a last one without make 33, one too
                  // many.
                  sound(music + "[" + repeat(R"({"play": "drums", "hit": "kick", "rhythm": "x"},)", 32) +
                        R"({"play": "drums", "hit": "kick", "rhythm": "x"}]})");
              }, "\"parts\" lists 33 parts, more than the 32"},
    OverLimit{"melody notes too short to hear", [] {
                  // At 120 beats a minute a beat is 0.5 s, so 0.01 of one lasts 5 ms.
                  sound(music + R"([{"play": "melody", "notes": "C4:0.01", )" + instrument + "}]}");
              }, "\"C4:0.01\" must be NOTE:BEATS"},
    OverLimit{"an engine of too many harmonics", [] {
                  sound(R"({"kind": "engine", "sampleRate": 8000, "seconds": 1, "fundamental": 10, "harmonics": [)" +
                        repeat("0.5, ", 64) + "0.5]}");
              }, "\"harmonics\" lists 65 levels, more than the 64"},
    OverLimit{"a track too busy to make", [] {
                  // No single count is too large here: 64 steps a bar is allowed. But 110 bars of
                  // 64 chords are 7,040 chords in 16.5 s of music, and it is the work they add up
                  // to that is refused.
                  sound(R"({"kind": "music", "sampleRate": 48000, "tempo": 400, "beatsPerBar": 1, "bars": 110,
                            "progression": ["Cmaj9"], "parts": [{"play": "chords", "rhythm": ")" + std::string(64, 'x') +
                        R"(", "instrument": {"wave": "square", "detune": 50, "release": 0.01}}]})");
              }, "\"parts\" would take over 100 million frames of playing and mixing by parts[0]"},
    OverLimit{"an engine too costly to make", [] {
                  // 64 levels and 30 s are each allowed; but 48,000 × 30 is 1.44 million frames,
                  // and 64 levels for each come to about 92 million.
                  sound(R"({"kind": "engine", "sampleRate": 48000, "seconds": 30, "fundamental": 50, "harmonics": [)" +
                        repeat("0.5, ", 63) + "0.5]}");
              }, "more than the 20 million an engine may cost"},
    // A comment count the decoder could not allocate for made it free pointers it never set.
    OverLimit{"an Ogg file whose comment header lies", [] {
                  std::ifstream in(FREERUN_TEST_DATA "/../fuzz/corpus/ogg/huge-setup-allocation.ogg", std::ios::binary);
                  OggFile::decode({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, "lies.ogg");
              }, "lies.ogg: not an Ogg Vorbis file (its headers are cut short or damaged)"},
    OverLimit{"an engine loop of minutes", [] {
                  sound(R"({"kind": "engine", "sampleRate": 8000, "seconds": 120, "fundamental": 50, "harmonics": [1]})");
              }, "\"seconds\" must lie in 0..60"},
    // A step of a nanosecond would be 300 million steps in a frame.
    OverLimit{"a fixed step of a nanosecond", [] { project(R"({"scenes": ["A"], "fixedStep": 1e-9})"); },
              "\"fixedStep\" must be 0.001..0.1 seconds"},
    OverLimit{"a canvas wider than any screen", [] { project(R"({"scenes": ["A"], "canvas": [100000, 720]})"); },
              "16384 at most"},
    OverLimit{"a sound at one sample a second", [] { WavFile::parse(wav(1, 16, 4), "one.wav"); },
              "one.wav: unsupported format"},
    OverLimit{"a sound that is not a number", [] {
                  WavFile::parse(wav(8000, 32, 1, std::numeric_limits<float>::quiet_NaN()), "nan.wav");
              }, "nan.wav: sample 0 is not a finite number"},
    OverLimit{"an input event after a day", [] { InputScript::parse(R"([{"at": 1e7, "key": "Z", "down": true}])", "in.json"); },
              "in.json: events[0]: \"at\" must be at most 86400 s"}
), [](const auto& info) { return "case" + std::to_string(info.index); });

/// A field context with nothing in it: the fields below are plain numbers.
class Nothing final : public FieldContext {
public:
    GameObject* resolveObject(const std::string&) const override { return nullptr; }
    const SkyMaterial* sky(const std::string&) const override { return nullptr; }
    bool checkTemplate(const std::string&) const override { return false; }
    std::string contentFile(const std::string& relative) const override { return relative; }
    std::shared_ptr<const AudioClip> clip(const std::string&) const override { return nullptr; }
    AudioMixer* mixer(const std::string&) const override { return nullptr; }
};

struct FieldValue {
    const char* type;
    const char* field;
    Value value;
    /// What the refusal says; empty if the value is fine.
    const char* refusal;
};

void PrintTo(const FieldValue& c, std::ostream* out) { *out << c.type << "." << c.field; }

class PhysicalFields : public ::testing::TestWithParam<FieldValue> {
protected:
    // Built on first use and shared by the cases; being static, it outlives the table and field
    // pointers taken from it.
    static const ComponentRegistry& registry() {
        static ComponentRegistry r = [] {
            ComponentRegistry all;
            registerPlatformComponents(all);
            registerGameComponents(all);
            return all;
        }();
        return r;
    }
};

// Each refused value loaded silently before and gave a car at NaN within seconds.
TEST_P(PhysicalFields, TakeOnlyValuesWithAMeaning) {
    const FieldTable* table = registry().find(GetParam().type);
    ASSERT_NE(table, nullptr);
    auto component = table->create();
    const FieldInfo* field = table->field(GetParam().field);
    ASSERT_NE(field, nullptr);
    std::string refusal = GetParam().refusal;
    try {
        // An exception other than FieldError is not caught here and fails the test.
        field->set(*component, GetParam().value, Nothing());
        EXPECT_EQ(refusal, "") << "took the value";
    } catch (const FieldError& e) {
        // An empty refusal is found in any text, so without this check a good value wrongly
        // refused would pass the next line.
        EXPECT_NE(refusal, "") << e.what();
        EXPECT_NE(std::string(e.what()).find(refusal), std::string::npos) << e.what();
    }
}

// Mass 1350 is the only value here that is taken. For the track it is not a single waypoint but
// the legs, 90,000 + 180,000 = 270,000 m, that are too much. The bound on back_force is the same
// on both sides, so a negative number is not refused there for its sign, while MaxPower refuses
// even -5.
INSTANTIATE_TEST_SUITE_P(Table, PhysicalFields, ::testing::Values(
    FieldValue{"Rigidbody", "mass", 1350.0, ""},
    FieldValue{"Rigidbody", "mass", 0.0, "must lie in 0.01..100000, got 0"},
    FieldValue{"Rigidbody", "mass", 1e-30, "must lie in 0.01..100000, got 1e-30"},
    FieldValue{"WheelCollider", "spring", 1e30, "must lie in 0..1e+06, got 1e+30"},
    FieldValue{"WheelCollider", "damper", 1e30, "must lie in 0..100000, got 1e+30"},
    FieldValue{"touchDRIVE2", "MaxPower", -1e30, "must lie in 0..10000, got -1e+30"},
    FieldValue{"touchDRIVE2", "back_force", -1e30, "number -1e+30 is beyond ±1e+06"},
    FieldValue{"touchDRIVE2", "MaxPower", -5.0, "must lie in 0..10000"},
    FieldValue{"touchDRIVE2", "totalTime", 0.0, "must lie in 0.001..10000"},
    FieldValue{"BoxCollider", "size", Value::Array{1.0, 1.0, 1e300}, "must lie in 0..200000, got 1e+300"},
    FieldValue{"CartTrack", "waypoints", Value::Array{Value::Array{0.0, 0.0, 0.0}, Value::Array{90'000.0, 0.0, 0.0},
                                                      Value::Array{-90'000.0, 0.0, 0.0}},
               "the waypoints run 270000 m, over the 100000 m a track may have"},
    FieldValue{"NavMeshSurface", "cellSize", 0.001, "must lie in 0.05..10"},
    FieldValue{"Text", "fontSize", 100'000LL, "must lie in 1..500"}
), [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace freerun
