/*
 * Generates clips from JSON sound descriptions and checks them by measurement rather than against
 * stored audio. Descriptions come either inline through generateText or from the shipped content
 * folder through shipped, and both routes end in ClipSynth. The helpers then measure the samples:
 * strength tells how loud one frequency is, measuredFundamental finds the pitch, and
 * innerAndSeamBend shows whether a loop joins smoothly. The error tests feed in faulty
 * descriptions and files and look for the file and the key at fault in the ClipError message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/PitchNames.h"
#include "platform/scenes/JsonValue.h"

namespace freerun {
namespace {

namespace fs = std::filesystem;

const fs::path contentAudio = fs::path(FREERUN_CONTENT_DIR) / "audio";

AudioClip generateText(const std::string& json) {
    // The name goes to both the parser and the generator, so that an error from either can begin
    // with "inline.json: ", as the error table expects.
    return ClipSynth::generate(valueFromJson(parseJsonFile(json, "inline.json")), "inline.json");
}

Value readDescription(const fs::path& file) { return valueFromJson(readJsonFile(file.string())); }

/// How strongly `frequency` sounds in samples [from, to): the magnitude of one DFT bin, per sample.
double strength(const AudioClip& clip, double frequency, std::size_t from, std::size_t to) {
    // Correlating with both a cosine and a sine makes the result independent of the tone's phase.
    // A steady sine of amplitude 0.5 gives about 0.25, half its amplitude, whatever the length of
    // the range. The range must not be empty, and samples are indexed as frames, so the clip must
    // be mono.
    double re = 0, im = 0;
    for (std::size_t i = from; i < to; ++i) {
        double w = 2 * std::numbers::pi * frequency * static_cast<double>(i) / clip.sampleRate;
        re += clip.samples[i] * std::cos(w);
        im += clip.samples[i] * std::sin(w);
    }
    return std::hypot(re, im) / static_cast<double>(to - from);
}

/// The pitch period found by circular autocorrelation (the clip loops), as a frequency in Hz.
double measuredFundamental(const AudioClip& clip) {
    const auto& x = clip.samples;
    const std::size_t n = x.size();
    auto correlation = [&](std::size_t lag) {
        double sum = 0;
        // The index wraps past the end, so each lag sums over all n samples and long lags are not
        // weakened by a shorter overlap.
        for (std::size_t i = 0; i < n; ++i) sum += x[i] * x[(i + lag) % n];
        return sum;
    };
    // The search covers 1000 Hz down to 20 Hz: at 22050 samples a second, lags 22 to 1102. A
    // fundamental outside that range cannot be found.
    const std::size_t minLag = static_cast<std::size_t>(clip.sampleRate / 1000);
    const std::size_t maxLag = static_cast<std::size_t>(clip.sampleRate / 20);
    std::vector<double> r(maxLag + 2);
    // One lag more is filled in on either side, because the peak test below compares each lag with
    // both its neighbours.
    for (std::size_t lag = minLag - 1; lag <= maxLag + 1; ++lag) r[lag] = correlation(lag);
    double best = *std::max_element(r.begin() + static_cast<long>(minLag), r.begin() + static_cast<long>(maxLag));
    // The first peak nearly as strong as the best is the period; later ones are its multiples.
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            // The top of a parabola through the three points gives the period to a fraction of a
            // sample. For 61.3 Hz at 22050 the period is about 359.7 samples; the nearest whole
            // lag, 360, would read as 61.25 Hz.
            double shift = 0.5 * (r[lag - 1] - r[lag + 1]) / (r[lag - 1] - 2 * r[lag] + r[lag + 1]);
            return clip.sampleRate / (static_cast<double>(lag) + shift);
        }
    }
    // No peak found; 0 lies far from any fundamental the callers expect, so their comparison
    // fails.
    return 0;
}

/// The largest bend of the waveform inside the clip, and the largest across its seam when looped.
std::pair<float, float> innerAndSeamBend(const std::vector<float>& x) {
    const std::size_t n = x.size();
    float inner = 0;
    // The second difference is 0 on a straight line and grows with a kink as well as with a jump:
    // 0.1, 0.2, 0.3 gives 0, while 0.1, 0.2, 0.1 gives 0.2.
    for (std::size_t i = 1; i + 1 < n; ++i) inner = std::max(inner, std::abs(x[i + 1] - 2 * x[i] + x[i - 1]));
    // Two triples of neighbours straddle the seam, one centred on the last sample and one on the
    // first. The clip needs at least two samples.
    float seam = std::max(std::abs(x[0] - 2 * x[n - 1] + x[n - 2]), std::abs(x[1] - 2 * x[0] + x[n - 1]));
    return {inner, seam};
}

std::vector<fs::path> shipped(const std::string& prefix) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(contentAudio)) {
        std::string relative = fs::relative(entry.path(), contentAudio).string();
        // The prefix is matched against the path below the audio folder, so "music/" picks a
        // subfolder, "engine_" only files at the top, and "" every description.
        if (entry.path().extension() == ".json" && relative.rfind(prefix, 0) == 0) files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps the order of checks and failure messages the
    // same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(ClipSynthEngine, ToneThatDoesNotDivideTheLengthStillLoopsWithoutABend) {
    // 61.3 Hz has no whole number of cycles in 1.37 s nor a whole number of frames per cycle.
    AudioClip clip = generateText(
        R"({"kind": "engine", "sampleRate": 22050, "seconds": 1.37, "fundamental": 61.3, "harmonics": [1, 0.5, 0.25]})");
    auto [inner, seam] = innerAndSeamBend(clip.samples);
    EXPECT_LE(seam, inner * 1.001f);
    // 1.37 s holds 83.98 cycles, so the length may move by up to half a cycle, about 8 ms, to
    // reach a whole number of them. The pitch itself must stay put, as the next check shows.
    EXPECT_NEAR(clip.length(), 1.37, 0.5 / 61.3);
    EXPECT_NEAR(measuredFundamental(clip), 61.3, 61.3 * 0.005);
}

TEST(ClipSynthEngine, ShippedEnginesLoopAtTheirFundamentalAndSoundApart) {
    const std::vector<fs::path> engines = shipped("engine_");
    // The count is exact, so adding or removing an engine means changing it here too.
    ASSERT_EQ(engines.size(), 4u);
    std::vector<std::vector<double>> spectra;
    for (const fs::path& file : engines) {
        SCOPED_TRACE(file.string());
        AudioClip clip = ClipSynth::generateFile(file.string());
        double fundamental = readDescription(file).find("fundamental")->asNumber();
        auto [inner, seam] = innerAndSeamBend(clip.samples);
        EXPECT_LE(seam, inner * 1.001f);
        EXPECT_NEAR(measuredFundamental(clip), fundamental, fundamental * 0.01);

        // Cycles in the clip: a whole number of them is what makes the loop seamless.
        double cycles = clip.length() * fundamental;
        EXPECT_NEAR(cycles, std::round(cycles), 0.02 * fundamental / clip.sampleRate * clip.frames());

        // Samples the spectrum at 24 frequencies a factor of 1.25 apart, from 25 Hz to about 4.2
        // kHz.
        std::vector<double> spectrum;
        for (int band = 1; band <= 24; ++band)
            spectrum.push_back(strength(clip, 20.0 * std::pow(1.25, band), 0, clip.frames()));
        spectra.push_back(spectrum);
    }
    // No two cars' spectra alike: their shapes differ by a clear margin.
    for (std::size_t a = 0; a < spectra.size(); ++a) {
        for (std::size_t b = a + 1; b < spectra.size(); ++b) {
            // The cosine of the angle between two spectra ignores loudness: (1, 2) and (2, 4) give
            // 10 / sqrt(5 * 20) = 1. An engine that is merely louder than another therefore still
            // counts as alike.
            double dot = 0, na = 0, nb = 0;
            for (std::size_t k = 0; k < spectra[a].size(); ++k) {
                dot += spectra[a][k] * spectra[b][k];
                na += spectra[a][k] * spectra[a][k];
                nb += spectra[b][k] * spectra[b][k];
            }
            EXPECT_LT(dot / std::sqrt(na * nb), 0.9) << engines[a] << " and " << engines[b];
        }
    }
}

TEST(ClipSynthMusic, ShippedTracksLastTheirBarsAndAreLoudButWithinRange) {
    const std::vector<fs::path> tracks = shipped("music/");
    ASSERT_EQ(tracks.size(), 4u);
    for (const fs::path& file : tracks) {
        SCOPED_TRACE(file.string());
        Value d = readDescription(file);
        // For example, 40 bars of 4 beats at tempo 120 are 160 beats, or 80 s. The results of find
        // are dereferenced, so a shipped track has to state beatsPerBar, although the inline
        // scores leave it out.
        double beats = static_cast<double>(d.find("bars")->asInteger() * d.find("beatsPerBar")->asInteger());
        double seconds = beats * 60 / d.find("tempo")->asNumber();
        AudioClip clip = ClipSynth::generateFile(file.string());
        EXPECT_EQ(clip.sampleRate, 22050);
        EXPECT_EQ(clip.channels, 1);
        EXPECT_NEAR(clip.length(), seconds, 1.0 / clip.sampleRate);
        EXPECT_GE(seconds, 60);
        EXPECT_LE(seconds, 120);
        double energy = 0;
        for (float s : clip.samples) {
            ASSERT_LE(std::abs(s), 1.0f);
            energy += s * s;
        }
        EXPECT_GT(std::sqrt(energy / static_cast<double>(clip.frames())), 0.05);
        // No long silence anywhere: every ten seconds has something playing.
        for (std::size_t from = 0; from + 10u * clip.sampleRate <= clip.frames(); from += 10u * clip.sampleRate) {
            float loudest = 0;
            for (std::size_t i = from; i < from + 10u * clip.sampleRate; ++i)
                loudest = std::max(loudest, std::abs(clip.samples[i]));
            EXPECT_GT(loudest, 0.1f) << "from " << from / clip.sampleRate << " s";
        }
    }
}

/// A one-part score at 60 beats a minute and 4 beats a bar, so that beat n starts at n seconds.
std::string onePart(const std::string& progression, const std::string& part) {
    // Both arguments are pasted in as raw JSON, the progression as an array and the part as a
    // complete object. Two bars make 8 s, the second starting at 4 s.
    return R"({"kind": "music", "sampleRate": 22050, "tempo": 60, "bars": 2, "progression": )" + progression +
           R"(, "parts": [)" + part + "]}";
}

// Notes in `sounding` must be clearly heard between `from` and `to`, and those in `silent` must be
// nearly absent there. Either list may be empty.
struct PartCase {
    const char* what;
    std::string score;
    double from, to;  // seconds
    std::vector<const char*> sounding;
    std::vector<const char*> silent;
};

TEST(ClipSynthMusic, PartsPlayTheNotesOfTheirChordsAndMelodies) {
    // A sine has no overtones, so a strong reading at one note cannot be a harmonic of another.
    // Full sustain keeps the level steady through the measured window.
    const std::string sine = R"("instrument": {"wave": "sine", "attack": 0.01, "sustain": 1, "cutoff": 8000})";
    // The windows follow from one beat a second. In "C G7" the second chord takes over at beat 2,
    // so 2.2 to 2.9 s hears only G7. The Dm arpeggio plays D4, F4, A4 on beats 0, 1 and 2, so the
    // same window hears A4 alone. A part starting in bar 2 enters at 4 s and leaves 0.2 to 3.5 s
    // empty.
    const std::vector<PartCase> cases = {
        {"chord tones", onePart(R"(["Am"])", R"({"play": "chords", "rhythm": "x---", )" + sine + "}"), 0.5, 3.5,
         {"A4", "C5", "E4"}, {"G4", "B4", "D5", "F4", "C#5"}},
        {"second chord of a shared bar", onePart(R"(["C G7"])", R"({"play": "chords", "rhythm": "xxxx", )" + sine + "}"),
         2.2, 2.9, {"G4", "B4", "D4", "F4"}, {"C5", "E4", "A4"}},
        {"slash bass", onePart(R"(["C/E"])", R"({"play": "bass", "rhythm": "x---", )" + sine + "}"), 0.5, 3.5,
         {"E2"}, {"C3", "C2", "G2"}},
        {"arpeggio steps up the chord", onePart(R"(["Dm"])", R"({"play": "arpeggio", "rhythm": "xxxx", )" + sine + "}"),
         2.2, 2.9, {"A4"}, {"D4", "F4"}},
        {"melody in order", onePart(R"(["C"])", R"({"play": "melody", "notes": "C5:1 G5:1 r:2", )" + sine + "}"), 1.2,
         1.9, {"G5"}, {"C5"}},
        {"melody rests", onePart(R"(["C"])", R"({"play": "melody", "notes": "C5:1 G5:1 r:2", )" + sine + "}"), 2.5,
         3.5, {}, {"C5", "G5"}},
        {"part waits for its first bar", onePart(R"(["C"])", R"({"play": "bass", "rhythm": "x---", "fromBar": 2, )" +
                                                               sine + "}"),
         0.2, 3.5, {}, {"C3"}},
    };
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.what);
        AudioClip clip = generateText(c.score);
        auto from = static_cast<std::size_t>(c.from * clip.sampleRate);
        auto to = static_cast<std::size_t>(c.to * clip.sampleRate);
        auto level = [&](const char* note) {
            return strength(clip, PitchNames::frequency(*PitchNames::note(note)), from, to);
        };
        // Must be complete before the silent notes are judged. With a quietest note of 0.06 the
        // limit for them is 0.006; with nothing sounding it stays 1 and the fixed 0.01 applies.
        double quietest = 1;
        for (const char* note : c.sounding) quietest = std::min(quietest, level(note));
        for (const char* note : c.sounding) EXPECT_GT(level(note), 0.05) << note;
        for (const char* note : c.silent) EXPECT_LT(level(note), std::min(0.01, quietest / 10)) << note;
    }
}

TEST(ClipSynthMusic, DrumsAreNoiseBurstsOnTheirSteps) {
    // Four steps in a four-second bar put the hits at 0 s and 2 s. The quiet window below starts
    // half a second after the first hit and stops just before the second.
    AudioClip clip = generateText(onePart(R"(["C"])", R"({"play": "drums", "hit": "snare", "rhythm": "x.x."})"));
    auto loudest = [&](double from, double to) {
        float peak = 0;
        for (auto i = static_cast<std::size_t>(from * clip.sampleRate); i < static_cast<std::size_t>(to * clip.sampleRate); ++i)
            peak = std::max(peak, std::abs(clip.samples[i]));
        return peak;
    };
    EXPECT_GT(loudest(0, 0.1), 0.3f);
    EXPECT_LT(loudest(0.5, 1.9), 0.01f);
    EXPECT_GT(loudest(2, 2.1), 0.3f);
}

TEST(ClipSynthClick, GlidesFromItsPitchAndDiesAway) {
    AudioClip clip = generateText(
        R"({"kind": "click", "sampleRate": 22050, "seconds": 0.1, "frequency": 2000, "endFrequency": 500, "peak": 0.5})");
    ASSERT_EQ(clip.frames(), 2205u);
    float loudest = 0;
    for (float s : clip.samples) loudest = std::max(loudest, std::abs(s));
    // The tight tolerance means the loudest sample itself must reach "peak", not just the envelope
    // around it.
    EXPECT_NEAR(loudest, 0.5f, 1e-6);
    EXPECT_LT(std::abs(clip.samples.back()), 0.01f);
    // The first 400 frames are 18 ms of the 100 ms, where the glide should still be much nearer to
    // 2000 Hz than to 500 Hz.
    EXPECT_GT(strength(clip, 2000, 0, 400), 5 * strength(clip, 500, 0, 400));
}

TEST(ClipSynthNoise, LoopsRunOnIntoThemselvesKnocksDieAwayAndTonesSoundInTheNoise) {
    AudioClip wind = generateText(R"({"kind": "noise", "sampleRate": 22050, "seconds": 2, "cutoff": 900, "highpass": 120})");
    ASSERT_EQ(wind.frames(), 44100u);
    // Its end runs into its start as smoothly as any two neighbouring samples follow each other.
    float steepest = 0;
    for (std::size_t i = 1; i < wind.frames(); ++i) steepest = std::max(steepest, std::abs(wind.samples[i] - wind.samples[i - 1]));
    EXPECT_LE(std::abs(wind.samples.front() - wind.samples.back()), steepest);
    // Low-passed: little above the cutoff, and the rumble below the high-pass taken off.
    EXPECT_GT(strength(wind, 400, 0, 22050), 4 * strength(wind, 5000, 0, 22050));
    // 400 Hz lies between the high-pass at 120 and the cutoff at 900, so it serves as the
    // reference for both comparisons.
    EXPECT_GT(strength(wind, 400, 0, 22050), 2 * strength(wind, 20, 0, 22050));

    AudioClip knock = generateText(R"({"kind": "noise", "sampleRate": 22050, "seconds": 0.7, "cutoff": 1400, "decay": 0.12})");
    auto level = [&](std::size_t from) {
        double sum = 0;
        for (std::size_t i = from; i < from + 1000; ++i) sum += knock.samples[i] * knock.samples[i];
        return sum;
    };
    // The sums are energies over 1000 frames, about 45 ms, so a factor of 50 means the amplitude
    // falls about sevenfold from start to end.
    EXPECT_GT(level(0), 50 * level(knock.frames() - 1000));

    AudioClip squeal = generateText(R"({"kind": "noise", "sampleRate": 22050, "seconds": 1, "highpass": 1200, "tone": 1700, "toneLevel": 0.7})");
    // Both frequencies lie above the high-pass at 1200, so the difference has to come from the
    // tone and not from the filter.
    EXPECT_GT(strength(squeal, 1700, 0, 22050), 3 * strength(squeal, 1300, 0, 22050));
}

TEST(ClipSynthFiles, EveryShippedSoundGenerates) {
    const std::vector<fs::path> files = shipped("");
    EXPECT_GE(files.size(), 10u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        // Declared outside the assertion, whose statement runs in a block of its own, so that the
        // checks below can use the clip.
        AudioClip clip;
        ASSERT_NO_THROW(clip = ClipSynth::generateFile(file.string()));
        ASSERT_GT(clip.frames(), 0u);
        // A sample that is not a number fails here too, since its comparison with 1 is false.
        EXPECT_TRUE(std::all_of(clip.samples.begin(), clip.samples.end(), [](float s) { return std::abs(s) <= 1; }));
        EXPECT_TRUE(std::any_of(clip.samples.begin(), clip.samples.end(), [](float s) { return std::abs(s) > 0.1; }));
    }
}

// `message` is a piece of the expected text, found anywhere after the file name; some entries
// leave off the end.
struct ErrorCase {
    std::string description;
    std::string message;
};

TEST(ClipSynthErrors, EachFaultNamesItsKey) {
    // These are fragments without braces, so that a case can add keys. `engine` lacks only its
    // sample rate, `music` lacks its parts, and `bass` is a complete part.
    const std::string engine = R"("kind": "engine", "seconds": 1, "fundamental": 50, "harmonics": [1])";
    const std::string music = R"("kind": "music", "sampleRate": 22050, "tempo": 120, "bars": 4, "progression": ["C"])";
    const std::string bass = R"("play": "bass", "rhythm": "x---", "instrument": {"wave": "saw"})";
    // Limits are tried just outside the range, as with 7999 and 48001. A length of 0 has its own
    // message because the range 0..60 includes it, while -2 fails the range. 151 bars of 4 beats
    // at tempo 60 last 604 s, just over the limit. The allowed range for toBar starts at fromBar,
    // hence 3..4. Drums take only X, x and dots, so the "x---" that suits a bass is refused for
    // them.
    const std::vector<ErrorCase> cases = {
        {R"([1, 2])", "a sound description must be an object, not an array"},
        {R"({"kind": "piano"})", R"("kind" must be one of "engine", "music", "click", "noise", not "piano")"},
        {R"({"sampleRate": 22050})", R"("kind" is missing)"},
        {"{" + engine + R"(, "sampleRate": 22050, "pitch": 2})", R"(unknown key "pitch")"},
        {R"({"kind": "noise", "sampleRate": 22050, "seconds": 1, "cutoff": 500, "highpass": 900})", R"("highpass")"},
        {"{" + engine + "}", R"("sampleRate" is missing)"},
        {"{" + engine + R"(, "sampleRate": 7999})", R"("sampleRate" must lie in 8000..48000, not 7999)"},
        {"{" + engine + R"(, "sampleRate": 48001})", R"("sampleRate" must lie in 8000..48000, not 48001)"},
        {"{" + engine + R"(, "sampleRate": 22050.5})", R"("sampleRate" must be a whole number, not a number)"},
        {R"({"kind": "engine", "sampleRate": 22050, "seconds": 1, "harmonics": [1]})", R"("fundamental" is missing)"},
        {R"({"kind": "engine", "sampleRate": 22050, "seconds": 0, "fundamental": 50, "harmonics": [1]})",
         R"("seconds" must be above 0, not 0)"},
        {R"({"kind": "engine", "sampleRate": 22050, "seconds": -2, "fundamental": 50, "harmonics": [1]})",
         R"("seconds" must lie in 0..60, not -2)"},
        {R"({"kind": "click", "sampleRate": 22050, "seconds": 11, "frequency": 900})",
         R"("seconds" must lie in 0..10, not 11)"},
        {R"({"kind": "engine", "sampleRate": 22050, "seconds": 1, "fundamental": 50, "harmonics": [1, 1.5]})",
         R"("harmonics[1]" must be a level in 0..1)"},
        {R"({"kind": "engine", "sampleRate": 22050, "seconds": 1, "fundamental": 50, "harmonics": [0, 0]})",
         R"("harmonics" must have at least one level above 0)"},
        {R"({"kind": "engine", "sampleRate": 22050, "seconds": 1, "fundamental": "low", "harmonics": [1]})",
         R"("fundamental" must be a number, not a string)"},
        {R"({"kind": "click", "sampleRate": 22050, "seconds": 0.1, "frequency": 900, "wave": "saw"})",
         R"("wave" must be one of "sine", "triangle", not "saw")"},
        {R"({"kind": "music", "sampleRate": 22050, "tempo": 60, "bars": 151, "progression": ["C"], "parts": [{)" + bass +
             "}]}",
         R"("bars" make the track 604 s long, over the longest 600 s)"},
        {"{" + music + R"(, "parts": []})", R"("parts" must not be empty)"},
        {R"({"kind": "music", "sampleRate": 22050, "tempo": 120, "bars": 4, "progression": ["C", "Hm"], "parts": [{)" +
             bass + "}]}",
         R"("progression[1]" "Hm" is not a chord)"},
        {"{" + music + R"(, "parts": [{"play": "melody", "notes": "C5:1 X9:1", "instrument": {"wave": "sine"}}]})",
         R"("parts[0].notes" "X9:1" must be NOTE:BEATS)"},
        {"{" + music + R"(, "parts": [{"play": "melody", "notes": "C5", "instrument": {"wave": "sine"}}]})",
         R"("parts[0].notes" "C5" must be NOTE:BEATS)"},
        {"{" + music + R"(, "parts": [{"play": "bass", "rhythm": "x-o-", "instrument": {"wave": "saw"}}]})",
         R"("parts[0].rhythm" "x-o-" must be a bar's pattern)"},
        {"{" + music + R"(, "parts": [{"play": "drums", "hit": "kick", "rhythm": "x---"}]})",
         R"("parts[0].rhythm" "x---" must be a bar's pattern of X (accent), x (hit) and . (rest))"},
        {"{" + music + R"(, "parts": [{"play": "bass", "rhythm": 4, "instrument": {"wave": "saw"}}]})",
         R"("parts[0].rhythm" must be a bar's pattern)"},
        {"{" + music + R"(, "parts": [{)" + bass + R"(, "fromBar": 3, "toBar": 2}]})",
         R"("parts[0].toBar" must lie in 3..4, not 2)"},
        {"{" + music + R"(, "parts": [{)" + bass + R"(, "fromBar": 5}]})", R"("parts[0].fromBar" must lie in 1..4, not 5)"},
        {"{" + music + R"(, "parts": [{"play": "bass", "rhythm": "x", "instrument": {"wave": "saw", "wobble": 1}}]})",
         R"(unknown key "parts[0].instrument.wobble")"},
        {"{" + music + R"(, "parts": [{"play": "bass", "rhythm": "x", "instrument": {"wave": "saw", "cutoff": 0}}]})",
         R"("parts[0].instrument.cutoff" must lie in 20..24000, not 0)"},
        {"{" + music + R"(, "parts": [{"play": "drums", "hit": "kick", "rhythm": "x", "notes": "C5:1"}]})",
         R"(unknown key "parts[0].notes")"},
        {"{" + music + R"(, "parts": [{"play": "bass", "rhythm": "x"}]})", R"("parts[0].instrument" is missing)"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.description);
        try {
            generateText(c.description);
            // Not fatal, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const ClipError& e) {
            std::string what = e.what();
            EXPECT_EQ(what.rfind("inline.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST(ClipSynthErrors, UnreadableFilesNameTheFile) {
    const fs::path folder = fs::temp_directory_path() / ("freerun-clipsynth-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string broken = (folder / "broken.json").string();
    // The object is left unclosed, so the fault is in the JSON itself. The unnamed stream closes
    // at the end of this statement, before the file is read.
    std::ofstream(broken) << R"({"kind": "click",)";
    const std::string missing = (folder / "missing.json").string();
    // One file exists but cannot be parsed, the other was never created; both must surface as
    // ClipError, not as some other exception.
    for (const std::string& file : {broken, missing}) {
        try {
            ClipSynth::generateFile(file);
            ADD_FAILURE() << file << ": no error";
        } catch (const ClipError& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        }
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace freerun
