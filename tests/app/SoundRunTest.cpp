#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>

#include "platform/audio/WavFile.h"
#include "tests/support/HeadlessBinary.h"

namespace freerun::test {
namespace {

float sliderValue(const nlohmann::json& object) {
    for (const auto& c : object["components"])
        if (c["type"] == "Slider") return c["fields"]["value"].get<float>();
    throw std::runtime_error("no slider");
}

bool playing(const nlohmann::json& object) {
    for (const auto& c : object["components"])
        if (c["type"] == "AudioSource") return c["fields"]["isPlaying"].get<bool>();
    throw std::runtime_error("no audio source");
}

/// The RMS of the last `seconds` of a WAV file that the game wrote.
double lastLoudness(const std::string& file, double seconds) {
    AudioClip heard = WavFile::read(file);
    const std::size_t count = static_cast<std::size_t>(seconds * heard.sampleRate) * heard.channels;
    double sum = 0;
    for (std::size_t i = heard.samples.size() - count; i < heard.samples.size(); ++i)
        sum += double(heard.samples[i]) * heard.samples[i];
    return std::sqrt(sum / static_cast<double>(count));
}

class SoundRun : public Headless {};

// With the NA1 chosen, the other three cars are switched off; the play tab starts every car's
// engine, and only the NA1's may be heard.
TEST_F(SoundRun, ThePlayTabLeavesTheHiddenCarsSilent) {
    const std::string run = save() + "--scene FreeRun6 --pref CarSelect=100 --pref BGMvolume=-80 --seconds 2 ";
    ASSERT_EQ(freerun(run + "--audio-out " + path("drive.wav")).exitCode, 0);
    write("tabs.json", R"([{"at": 0.5, "click": "/HUD/MusicTab"}, {"at": 0.7, "click": "/HUD/PlayTab"}])");
    RunResult r = freerun(run + "--input " + path("tabs.json") + " --audio-out " + path("tabs.wav") + " --dump " +
                          path("d.json"));
    ASSERT_EQ(r.exitCode, 0) << r.out;

    auto objects = this->objects("d.json");
    EXPECT_TRUE(playing(objects.at("/NA1/Engine")));
    for (const char* hidden : {"/FC/Engine", "/T964/Engine", "/GC8/Engine"}) EXPECT_FALSE(playing(objects.at(hidden))) << hidden;
    EXPECT_NEAR(lastLoudness(path("tabs.wav"), 1), lastLoudness(path("drive.wav"), 1), 0.005);
}

// The speaker panel's music slider, moved in one run, is where the next run finds it: on the
// mixer and on the slider, in another scene than the one it was moved in.
TEST_F(SoundRun, TheMusicLevelMovedInOneRunIsBackInTheNext) {
    write("input.json", R"([{"at": 0.2, "click": "/HUD/SpeakerTab"},
                            {"at": 0.4, "slider": "/HUD/SpeakerPanel/BGM", "value": 0.5}])");
    RunResult moved = freerun(save() + "--scene FreeRun6 --seconds 1 --input " + path("input.json") +
                              " --dump " + path("a.json") + " --print-prefs");
    ASSERT_EQ(moved.exitCode, 0) << moved.out;
    nlohmann::json prefs = nlohmann::json::parse(moved.out.substr(moved.out.find('{')));
    EXPECT_NEAR(prefs["BGMvolume"]["value"].get<double>(), -6.0206, 1e-3);
    EXPECT_EQ(prefs["BGMsPos"]["value"], 0.5);
    EXPECT_FALSE(prefs.contains("SEvolume")) << "the effects slider did not move";

    RunResult next = freerun(save() + "--scene FreeRunAI --frames 2 --dump " + path("b.json"));
    ASSERT_EQ(next.exitCode, 0) << next.out;
    nlohmann::json dump = nlohmann::json::parse(read("b.json"));
    EXPECT_NEAR(dump["mixer"]["BGM"].get<double>(), -6.0206, 1e-3);
    EXPECT_EQ(dump["mixer"]["SE"], 0);
    auto objects = this->objects("b.json");
    EXPECT_FLOAT_EQ(sliderValue(objects.at("/HUD/SpeakerPanel/BGM")), 0.5f);
    EXPECT_FLOAT_EQ(sliderValue(objects.at("/HUD/SpeakerPanel/SE")), 1.0f);
}

TEST_F(SoundRun, AFreshInstallPlaysAtFullLevelWithTheSlidersAtTheirRightEnd) {
    RunResult r = freerun(save() + "--scene FreeRun6 --frames 2 --dump " + path("d.json") + " --print-prefs");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    nlohmann::json prefs = nlohmann::json::parse(r.out.substr(r.out.find('{')));
    EXPECT_FALSE(prefs.contains("BGMvolume"));
    EXPECT_FALSE(prefs.contains("BGMsPos"));
    nlohmann::json dump = nlohmann::json::parse(read("d.json"));
    EXPECT_EQ(dump["mixer"], (nlohmann::json{{"BGM", 0.0}, {"SE", 0.0}}));
    auto objects = this->objects("d.json");
    EXPECT_FLOAT_EQ(sliderValue(objects.at("/HUD/SpeakerPanel/BGM")), 1.0f);
}

class EveryScene : public Headless, public ::testing::WithParamInterface<const char*> {};

// Both saved levels are on the mixer from a scene's first frame, whichever scene a run opens on.
TEST_P(EveryScene, PutsBothSavedLevelsBackBeforeItsFirstFrame) {
    RunResult r = freerun(save() + "--scene " + GetParam() + " --pref BGMvolume=-20 --pref SEvolume=-80 --frames 1 --dump " +
                          path("d.json"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    nlohmann::json dump = nlohmann::json::parse(read("d.json"));
    EXPECT_EQ(dump["mixer"], (nlohmann::json{{"BGM", -20.0}, {"SE", -80.0}}));
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryScene,
                         ::testing::Values("Title", "Select", "FreeRun", "FreeRun6", "FreeRunAI"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace freerun::test
