/*
 * Measures the sound the game puts out by its samples: level as RMS, pitch as zero crossings, and
 * silence as exact zeros. The in-process tests set up sources on a test engine, run frames, then
 * read what the loopback output rendered; that buffer is for the last render alone, so longer
 * stretches are joined frame by frame. The AudioOut tests run the binary instead and check its WAV
 * file, exit code or dump. Nearly all use a 441 Hz sine, whose period is exactly 100 samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <unistd.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/OpenAlOutput.h"
#include "platform/audio/WavFile.h"
#include "platform/render/Camera.h"
#include "tests/support/HeadlessBinary.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

// At 44100 Hz one such frame is exactly 735 sample frames, so the expected counts and ending times
// below are whole numbers.
constexpr double frameTime = 1.0 / 60;
constexpr int outputRate = 44100;
constexpr float amplitude = 0.5f;
/// The RMS each side gets of a sine of that amplitude played in the middle: OpenAL Soft's stereo
/// panning sends a sound from straight ahead to both sides at about −4.5 dB.
constexpr float heardLevel = amplitude / std::numbers::sqrt2_v<float> * 0.595f;

/// A mono sine of `hz` at 44100 Hz, `seconds` long; silent before `quietUntil` seconds.
AudioClipRef sine(double hz, double seconds, double quietUntil = 0) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "sine";
    clip->sampleRate = outputRate;
    // Rounded rather than cut, so a product that lands just under a whole number does not lose its
    // last sample.
    clip->samples.resize(static_cast<std::size_t>(std::lround(seconds * outputRate)));
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        double t = static_cast<double>(i) / outputRate;
        // The quiet part is written as exact zeros because silent() allows nothing else. The phase
        // runs from the clip's start, not from the end of the quiet part.
        clip->samples[i] = t < quietUntil ? 0 : amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * t));
    }
    return clip;
}

/// One output channel of interleaved stereo frames.
std::vector<float> channel(const std::vector<float>& stereo, int which) {
    std::vector<float> out;
    // Samples lie left, right, left, right, so `which` is 0 for the left and 1 for the right.
    for (std::size_t i = static_cast<std::size_t>(which); i < stereo.size(); i += 2) out.push_back(stereo[i]);
    return out;
}

float rms(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s) sum += double(x) * x;
    // An empty list gives 0 instead of a division by zero.
    return s.empty() ? 0 : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

bool silent(const std::vector<float>& s) {
    // Compares with exact zero, with no tolerance for faint residue. An empty list counts as
    // silent too.
    return std::all_of(s.begin(), s.end(), [](float x) { return x == 0; });
}

/// Upward zero crossings per second.
double frequency(const std::vector<float>& s) {
    int crossings = 0;
    // A period counts once, where a sample below zero is followed by one at or above it. The
    // result moves in steps of rate / size: over 10 frames (7350 samples) one crossing is worth 6
    // Hz, so 73 crossings read as 438 Hz. The list must not be empty.
    for (std::size_t i = 1; i < s.size(); ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
    return crossings * double(outputRate) / static_cast<double>(s.size());
}

/// A real engine with one sound player, its frames run at 60 fps and what the loopback device
/// rendered in each kept.
class Sounding : public ::testing::Test {
protected:
    TestEngine t;
    // Initialised from `t`, so it must stay declared after it. The engine owns the component; this
    // reference is dead once the engine is reset.
    AudioSource& source = TestEngine::add<AudioSource>(t.object("Speaker"));

    OpenAlOutput& output() { return t.engine->system<AudioSystem>().output(); }
    /// Runs one frame; the left channel of what it sounded.
    std::vector<float> frame() {
        t.frames(1, frameTime);
        return channel(output().lastRendered(), 0);
    }
    /// Runs `n` frames; the left channel of all they sounded.
    std::vector<float> frames(int n) {
        std::vector<float> heard;
        for (int i = 0; i < n; ++i) {
            auto f = frame();
            // Copied out at once, since the next frame replaces what lastRendered() holds.
            heard.insert(heard.end(), f.begin(), f.end());
        }
        return heard;
    }
};

TEST_F(Sounding, EachFrameRendersItsShareOfSampleFramesInStereo) {
    t.frames(1, frameTime);
    // 44100 / 60 = 735 sample frames of two samples, even with nothing playing.
    EXPECT_EQ(output().lastRendered().size(), 735u * 2);
}

TEST_F(Sounding, AMonoClipIsHeardInTheMiddleAndAStereoClipKeepsItsSides) {
    source.clip = sine(441, 1);
    source.play();
    t.frames(1, frameTime);
    auto left = channel(output().lastRendered(), 0), right = channel(output().lastRendered(), 1);
    EXPECT_EQ(left, right);
    // One frame holds 7.35 periods, not a whole number, which puts its RMS about 0.5% above the
    // sine's own: 0.2115 against 0.2104, within the tolerance.
    EXPECT_NEAR(rms(left), heardLevel, 0.002);

    auto stereo = std::make_shared<AudioClip>(*sine(441, 1));
    stereo->channels = 2;  // every other sample of the sine on the left, nothing on the right
    // The copy has 44100 samples, enough for half a second of stereo; the rest is filled with
    // zeros to make a full second.
    stereo->samples.resize(2 * outputRate);
    for (std::size_t i = 1; i < stereo->samples.size(); i += 2) stereo->samples[i] = 0;
    source.clip = stereo;
    source.play();
    t.frames(1, frameTime);
    // The full RMS of the sine, about 0.354: a stereo clip's side does not get the panning loss in
    // heardLevel. Taking every other sample doubles the pitch but leaves the level.
    EXPECT_NEAR(rms(channel(output().lastRendered(), 0)), amplitude / std::numbers::sqrt2, 0.01);
    EXPECT_TRUE(silent(channel(output().lastRendered(), 1)));
}

struct Level {
    const char* output;
    // Turned into a gain as 10^(dB / 20): −20 dB gives 0.1, and −6.0206 dB gives 0.5, which with a
    // volume of 0.5 makes 0.25.
    float decibels;
    float volume;
    /// The expected output level as a share of the clip's own.
    float gain;
};

class Levels : public Sounding, public ::testing::WithParamInterface<Level> {};

TEST_P(Levels, FollowTheVolumeAndTheGroupsParameter) {
    const Level& l = GetParam();
    t.engine->mixer().SetFloat(l.output, l.decibels);
    source.output = l.output;
    source.setVolume(l.volume);
    source.clip = sine(441, 1);
    source.play();
    auto heard = frames(6);
    // −80 dB would work out as a gain of 0.0001, but the output must be exactly zero there. The
    // comparison below could not tell the two apart, as it allows 0.001.
    if (l.gain == 0) {
        EXPECT_TRUE(silent(heard));
        return;
    }
    // One percent of the gain plus a fixed 0.001, so the quiet rows keep some room: a gain of 0.1
    // may be off by 0.002.
    EXPECT_NEAR(rms(heard) / heardLevel, l.gain, 0.01 * l.gain + 0.001);
}

INSTANTIATE_TEST_SUITE_P(Table, Levels, ::testing::Values(
    Level{"BGM", 0, 1, 1},
    Level{"BGM", -80, 1, 0},
    Level{"SE", -80, 1, 0},
    Level{"SE", 0, 0.5f, 0.5f},
    Level{"SE", -20, 1, 0.1f},
    Level{"BGM", -6.0206f, 0.5f, 0.25f},
    Level{"Master", 0, 0, 0}
), [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Sounding, TheMixerReachesSoundsAlreadyPlaying) {
    source.output = "SE";
    source.clip = sine(441, 1);
    source.play();
    EXPECT_FALSE(silent(frame()));
    t.engine->mixer().SetFloat("SE", -80);
    auto fading = frame();  // OpenAL Soft eases a gain change over one render, so it does not click
    // Only the end of the easing frame is checked; the frame after it must be exactly silent.
    EXPECT_LT(std::abs(fading.back()), 0.01f);
    EXPECT_TRUE(silent(frame()));
}

TEST_F(Sounding, PitchTwoPlaysAnOctaveUp) {
    source.clip = sine(441, 1);
    source.play();
    double normal = frequency(frames(10));
    // Changed while the clip plays, so it must reach a sound already started. Ten frames at pitch
    // 1 and ten at pitch 2 use up half of the one-second clip, so its end does not come into the
    // count.
    source.pitch = 2;
    double raised = frequency(frames(10));
    EXPECT_NEAR(normal, 441, 441 * 0.01);
    EXPECT_NEAR(raised, 882, 882 * 0.01);
}

struct Ending {
    float length;
    float pitch;
    /// The frame at 60 fps whose end reaches the clip's end.
    int lastFrame;
};

class Endings : public Sounding, public ::testing::WithParamInterface<Ending> {};

TEST_P(Endings, ComeWithTheClipsLengthOnTheGameClock) {
    const Ending& e = GetParam();
    source.clip = sine(441, e.length);
    source.pitch = e.pitch;
    source.play();
    // Runs all frames but the last, so a sound that ends a frame early fails here and one that
    // ends late fails below.
    for (int i = 1; i < e.lastFrame; ++i) {
        ASSERT_FALSE(silent(frame())) << "frame " << i;
        ASSERT_TRUE(source.isPlaying()) << "frame " << i;
    }
    auto last = frame();
    EXPECT_FALSE(source.isPlaying());
    // Twenty samples are a fifth of the sine's period at pitch 1, too many to be all zero while it
    // sounds.
    EXPECT_FALSE(silent(std::vector<float>(last.end() - 20, last.end()))) << "sounds to the end of its last frame";
    EXPECT_TRUE(silent(frame()));
}

INSTANTIATE_TEST_SUITE_P(Table, Endings, ::testing::Values(
    Ending{0.5f, 1, 30},
    Ending{0.5f, 2, 15},
    Ending{0.25f, 1, 15}
), [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Sounding, OneShotsPlayOnTopUntilEachEnds) {
    source.PlayOneShot(sine(441, 0.25));
    source.PlayOneShot(sine(441, 0.5), 0.5f);
    auto both = frames(15);
    // The first shot lasts 0.25 s, which is these 15 frames, so just the half-second one is left.
    // It then ends with the next 15.
    EXPECT_EQ(source.voices().size(), 1u);
    auto second = frames(15);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_NEAR(rms(both) / rms(second), 3, 0.05) << "the two sines are in phase: 1 + 0.5 against 0.5";
    EXPECT_TRUE(silent(frame()));
}

TEST_F(Sounding, ALoopingClipGoesOnWithoutAGap) {
    source.clip = sine(441, 0.1);
    source.loop = true;
    source.play();
    // The clip is 6 frames long, so this goes round ten times before the level of one more round
    // is measured.
    frames(60);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(rms(frames(6)), heardLevel, 0.002);
}

TEST_F(Sounding, SetTimeIsHeardAtOnce) {
    source.clip = sine(441, 1, 0.5);
    source.play();
    EXPECT_TRUE(silent(frame()));
    // Lands on the first sample of the tone, so the very next frame must be at full level, with
    // none of the quiet part still queued before it.
    source.setTime(0.5f);
    EXPECT_NEAR(rms(frame()), heardLevel, 0.002);
}

// Clips as long as music tracks go to OpenAL a few pieces at a time.
TEST_F(Sounding, ALongClipPlaysWithoutAGapToItsEnd) {
    source.clip = sine(441, 12);
    source.play();
    // 12 s are 720 frames, and all but the last are checked one by one. A tenth or so of a frame
    // missing between two pieces would already pull its RMS out of tolerance.
    for (int i = 1; i < 12 * 60; ++i) ASSERT_NEAR(rms(frame()), heardLevel, 0.01) << "frame " << i;
    auto last = frame();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(silent(std::vector<float>(last.end() - 20, last.end()))) << "sounds to the end of its last frame";
    EXPECT_TRUE(silent(frame()));
}

TEST_F(Sounding, ALongClipIsHeardAtOnceWhereverItIsSetPausedOrLooped) {
    source.clip = sine(441, 12, 6);  // silent for six seconds, then a tone
    source.loop = true;
    source.play();
    EXPECT_TRUE(silent(frames(30)));
    // Jumps ahead into the tone and then back into the silence; what was queued for the old place
    // must not be heard after either.
    source.setTime(9);
    EXPECT_NEAR(rms(frame()), heardLevel, 0.01);
    source.setTime(1);
    EXPECT_TRUE(silent(frame()));
    source.setTime(11.5f);
    // Moves from 11.5 s to about 11.83 s, still short of the clip's end when it is paused.
    frames(20);
    source.pause();
    EXPECT_TRUE(silent(frames(120))) << "held well past what was queued";
    source.unPause();
    // Eight frames reach about 11.97 s, just before the loop goes round, so they hold nothing but
    // the tone.
    EXPECT_NEAR(rms(frames(8)), heardLevel, 0.01) << "goes on from where it was held";
    // Takes the clip past 12 s to about 0.47 s of its next round; the 60 frames after that end
    // near 1.47 s, well inside the six silent seconds.
    frames(30);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(silent(frames(60))) << "round its end to the silent start";
}

TEST_F(Sounding, PausingHoldsTheSoundAndStoppingEndsIt) {
    source.clip = sine(441, 1, 0.1);  // silent for 6 frames, then a tone
    source.play();
    frames(3);
    source.pause();
    EXPECT_TRUE(silent(frames(10)));
    // Three frames of 1/60 s: the ten frames spent paused add nothing.
    EXPECT_FLOAT_EQ(source.time(), 0.05f);
    source.unPause();
    EXPECT_TRUE(silent(frames(3))) << "goes on from where it was held, not where the clock is";
    EXPECT_FALSE(silent(frame()));
    source.stop();
    EXPECT_TRUE(silent(frame()));
}

TEST_F(Sounding, ADestroyedPlayerFallsSilent) {
    source.clip = sine(441, 1);
    // Looping, so the silence at the end cannot come from the clip running out.
    source.loop = true;
    source.play();
    EXPECT_FALSE(silent(frame()));
    source.gameObject().destroy();
    frame();  // removed at the end of this frame
    EXPECT_TRUE(silent(frame()));
}

// A car the car choice switched off must stay silent when the tab menu starts every car's engine.
TEST_F(Sounding, APlayerOnAnInactiveObjectStaysSilentUntilAskedAgain) {
    source.clip = sine(441, 1);
    source.loop = true;
    source.gameObject().setActive(false);
    // Both calls are dropped, not kept for later: activating the object below starts nothing.
    source.play();
    source.PlayOneShot(sine(441, 0.5));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(silent(frame()));

    source.gameObject().setActive(true);
    EXPECT_TRUE(silent(frame())) << "switched on again, it waits to be asked";
    source.play();
    EXPECT_FALSE(silent(frame()));

    // Two things are checked at once: the loop already sounding must stop, and the new play() must
    // be refused.
    source.setEnabled(false);
    source.play();
    EXPECT_TRUE(silent(frame())) << "a disabled player is as silent";
}

/// A car's sound driving past a camera 30 m off its road at 30 m/s, from 300 m before to 300 m
/// after; the loudness and the pitch heard each tenth of a second.
struct PassBy {
    std::vector<float> level;
    std::vector<double> pitch;
};

PassBy passBy() {
    TestEngine t;
    GameObject& eye = t.object("Camera");
    TestEngine::add<Camera>(eye);
    eye.setTag("MainCamera");
    // The car drives along x = 0, so it is never nearer than 30 m, which it reaches at z = 0.
    eye.transform().setPosition({30, 0, 0});
    GameObject& car = t.object("Car");
    AudioSource& sound = TestEngine::add<AudioSource>(car);
    sound.clip = sine(441, 1);
    sound.loop = true;
    sound.spatial = true;
    sound.minDistance = 5;
    // The car is at most about 301.5 m away, so it stays within reach for the whole drive.
    sound.maxDistance = 400;
    PassBy heard;
    for (int tenth = 0; tenth < 200; ++tenth) {
        std::vector<float> left;
        for (int f = 0; f < 6; ++f) {
            // Worked out from the frame's number, so no rounding error builds up. At tenth 100
            // that is 600 frames × 30 / 60 = 300 m, which puts the car at z = 0.
            car.transform().setPosition({0, 0, -300 + 30.0f * static_cast<float>(tenth * 6 + f) * static_cast<float>(frameTime)});
            // Started only once the car has its first position, not while it is still where it was
            // created.
            if (tenth == 0 && f == 0) sound.play();
            t.frames(1, frameTime);
            auto l = channel(t.engine->system<AudioSystem>().output().lastRendered(), 0);
            left.insert(left.end(), l.begin(), l.end());
        }
        heard.level.push_back(rms(left));
        // A tenth of a second is 4410 samples, so one crossing is worth 10 Hz; the tolerances on
        // pitch have to be wider than that.
        heard.pitch.push_back(frequency(left));
    }
    return heard;
}

TEST(PlacedSound, APassingCarRisesAndFallsAndDropsInPitchAsItGoesBy) {
    const PassBy heard = passBy();
    // The search leaves out the first two tenths, but the index still counts from the start, so
    // 100 means 10 s.
    const auto loudest = std::max_element(heard.level.begin() + 2, heard.level.end()) - heard.level.begin();
    // Loudest as it passes (at 10 s), a good deal fainter 300 m either side.
    EXPECT_NEAR(static_cast<double>(loudest), 100, 8);
    // Entries 5 and 195 are taken with the car about 285 m before and after the camera, against 30
    // m at its nearest.
    EXPECT_GT(heard.level[static_cast<std::size_t>(loudest)], 4 * heard.level[5]);
    EXPECT_GT(heard.level[static_cast<std::size_t>(loudest)], 4 * heard.level[195]);
    // Coming it sounds higher than the clip, going lower: about 30/343 of it each way.
    EXPECT_NEAR(heard.pitch[20], 441 * 343.3 / (343.3 - 30), 12);
    // About 406 Hz going away, against 483 Hz coming. At these two moments the car is some 240 m
    // along the road, so nearly all of its speed is towards or away from the camera.
    EXPECT_NEAR(heard.pitch[180], 441 * 343.3 / (343.3 + 30), 12);
}

TEST(PlacedSound, IsNotSoundedBeyondItsReach) {
    TestEngine t;
    GameObject& eye = t.object("Camera");
    TestEngine::add<Camera>(eye);
    eye.setTag("MainCamera");
    GameObject& car = t.object("Car");
    // 50 m beyond the maxDistance set below. The output there must be exactly zero, not merely
    // faint.
    car.transform().setPosition({0, 0, 250});
    AudioSource& sound = TestEngine::add<AudioSource>(car);
    sound.clip = sine(441, 1);
    sound.loop = true;
    sound.spatial = true;
    sound.maxDistance = 200;
    sound.play();
    t.frames(2, frameTime);
    EXPECT_TRUE(silent(channel(t.engine->system<AudioSystem>().output().lastRendered(), 0)));
    EXPECT_TRUE(sound.isPlaying()) << "it plays on, unheard";
}

TEST(Loopback, CarriesTheFractionsOfSampleFrames) {
    Log log;
    AudioMixer mixer;
    auto output = OpenAlOutput::loopback(log);
    std::size_t total = 0;
    for (int i = 0; i < 1000; ++i) {
        output->render({}, mixer, 0.001);
        std::size_t frames = output->lastRendered().size() / 2;
        // 1 ms is 44.1 sample frames. The missing tenth is carried over, so about every tenth
        // render makes 45, and a thousand of them add up to exactly one second.
        ASSERT_TRUE(frames == 44 || frames == 45) << frames;
        total += frames;
    }
    EXPECT_EQ(total, 44100u);

    const double mostOfAFrame = 0.7 / outputRate;
    output->render({}, mixer, mostOfAFrame);
    EXPECT_EQ(output->lastRendered().size(), 2u) << "rounded to the nearest sample frame";
    // The first call made one frame out of 0.7 and so is 0.3 ahead; 0.7 − 0.3 = 0.4 rounds down to
    // none.
    output->render({}, mixer, mostOfAFrame);
    EXPECT_TRUE(output->lastRendered().empty()) << "1.4 frames asked for in all, and one made";
}

TEST_F(Sounding, ARecordingHoldsEveryFrameRendered) {
    std::string path = (std::filesystem::temp_directory_path() / ("freerun-record-" + std::to_string(::getpid()) + ".wav")).string();
    // Set before the first frame runs, so that the file and the samples gathered below begin at
    // the same place.
    t.engine->system<AudioSystem>().recordTo(path);
    source.clip = sine(441, 1);
    source.play();
    std::vector<float> rendered;
    for (int i = 0; i < 10; ++i) {
        t.frames(1, frameTime);
        rendered.insert(rendered.end(), output().lastRendered().begin(), output().lastRendered().end());
    }
    // Destroying the engine finishes the file, so this must come before the read. `source` must
    // not be used from here on.
    t.engine.reset();
    AudioClip recorded = WavFile::read(path);
    std::filesystem::remove(path);
    EXPECT_EQ(recorded.sampleRate, outputRate);
    EXPECT_EQ(recorded.channels, 2);
    // Compared sample for sample, so the file has to keep the floats without rounding or clipping.
    EXPECT_EQ(recorded.samples, rendered);
}

/// The real binary on a content folder of one scene whose speaker loops a tone.
class AudioOut : public Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        std::filesystem::create_directories(dir / "content/scenes");
        std::filesystem::create_directories(dir / "content/audio");
        write("content/project.json", R"({"scenes": ["Sound"]})");
        write("content/scenes/Sound.json", R"({"objects": [{"name": "Speaker", "components": [
            {"type": "AudioSource", "fields": {"clip": "tone", "loop": true, "playOnAwake": true}}]}]})");
        // The writer goes out of scope at the end of SetUp, so the file is complete before a test
        // starts the binary.
        WavFile::Writer tone(path("content/audio/tone.wav"), outputRate, 1);
        tone.write(sine(441, 0.1)->samples);
    }
    std::string content() const { return save() + "--content " + path("content") + " "; }
};

TEST_F(AudioOut, WritesAWavOfEveryFrameRun) {
    RunResult r = freerun(content() + "--frames 45 --audio-out " + path("out.wav"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    AudioClip heard = WavFile::read(path("out.wav"));
    EXPECT_EQ(heard.sampleRate, outputRate);
    EXPECT_EQ(heard.channels, 2);
    // The headless run also takes 1/60 s a frame: 45 × 735 = 33075 sample frames.
    EXPECT_EQ(heard.frames(), 45u * 735);
    EXPECT_NEAR(rms(channel(heard.samples, 0)), heardLevel, 0.002);
}

TEST_F(AudioOut, AnUnwritableFileStopsTheRun) {
    // The folder `nowhere` is not created, so the file cannot be opened. The message must name the
    // path and the exit code must be 1.
    RunResult r = freerun(content() + "--frames 1 --audio-out " + path("nowhere/out.wav"));
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("nowhere/out.wav: cannot be written"), std::string::npos) << r.out;
}

TEST_F(AudioOut, TheDumpShowsTheMixersLevels) {
    ASSERT_EQ(freerun(content() + "--frames 1 --dump " + path("dump.json")).exitCode, 0);
    auto dump = nlohmann::json::parse(read("dump.json"));
    // Levels are in decibels, so 0 is unchanged. Master is not listed, though a source can name it
    // as its output.
    EXPECT_EQ(dump["mixer"], (nlohmann::json{{"BGM", 0.0}, {"SE", 0.0}}));
}

TEST(SoundDevice, WithoutOneTheGameSaysOnceItRunsSilentAndPlaysOn) {
    // OpenAL Soft told to use only a back end it does not have finds no device, as on a machine
    // without sound.
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    // Copied because setenv may invalidate the pointer getenv returned.
    std::string kept = drivers ? drivers : "";
    ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    TestEngine t;
    std::vector<std::string> lines;
    t.engine->log().setSink([&lines](const std::string& line) { lines.push_back(line); });
    bool found = t.engine->system<AudioSystem>().useDevice();
    // Put back straight after the attempt, so tests that run later in this process find the
    // variable as it was, unset if it was unset.
    if (drivers) ::setenv("ALSOFT_DRIVERS", kept.c_str(), 1);
    else ::unsetenv("ALSOFT_DRIVERS");
    EXPECT_FALSE(found);

    AudioSource& source = TestEngine::add<AudioSource>(t.object("Speaker"));
    source.clip = sine(441, 0.1);
    source.play();
    t.frames(3, 1.0 / 60);
    // Three frames are 0.05 s of a 0.1 s clip, so on the game clock it has not ended yet.
    EXPECT_TRUE(source.isPlaying()) << "the game goes on as if it were heard";
    // Counted after the frames have run, so a message repeated by play() or by a frame would fail
    // too.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "no sound device: the game runs silent"), 1);
}

}  // namespace
}  // namespace freerun::test
