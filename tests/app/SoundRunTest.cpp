#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/HeadlessBinary.h"

namespace freerun::test {
namespace {

float sliderValue(const nlohmann::json& object) {
    for (const auto& c : object["components"])
        if (c["type"] == "Slider") return c["fields"]["value"].get<float>();
    throw std::runtime_error("no slider");
}

class SoundRun : public Headless {};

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

}  // namespace
}  // namespace freerun::test
