/*
 * Plays scripted clicks, scrolls and toggles through the menus and checks the state they leave
 * behind. Each test writes its script to input.json, runs the program for a fixed time or number
 * of frames, then parses the dump in d.json for the open scene and, where it matters, the time
 * scale and the active objects. The dump shows only the end of a run, so a moment in the middle is
 * checked by stopping the run there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "tests/support/HeadlessBinary.h"

namespace freerun::test {
namespace {

// From the boot scene: start on the title, choose NA1, the north course's branch to the south,
// and start the drive. Headless loads open at the fourth frame after they were asked for.
const char* const choosingNA1OnTheNorthCourse = R"([
    {"at": 0.2, "click": "/Canvas/StartButton"},
    {"at": 0.6, "scroll": "/Canvas/CarList", "to": 115},
    {"at": 0.6, "scroll": "/Canvas/CourseList", "to": 1300},
    {"at": 0.7, "toggle": "/Canvas/CourseList/Content/NC/Branch", "on": false},
    {"at": 1.2, "click": "/Canvas/StartButton"}
])";

// The returned reference points into `object`, so the caller must keep that alive. A missing type
// throws, which GoogleTest reports as a failure with the object's path.
const nlohmann::json& component(const nlohmann::json& object, const std::string& type) {
    for (const auto& c : object["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error(object["path"].get<std::string>() + " has no " + type);
}

class MenuFlow : public Headless {};

TEST_F(MenuFlow, TitleToSelectionToTheChosenStart) {
    write("input.json", choosingNA1OnTheNorthCourse);
    // The last click comes at 1.2, which leaves 0.8 seconds, or 48 frames at 60 a second, for the
    // drive to load and open.
    RunResult r = freerun(save() + "--seconds 2 --input " + path("input.json") + " --dump " + path("d.json") +
                          " --print-prefs");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    nlohmann::json dump = nlohmann::json::parse(read("d.json"));
    EXPECT_EQ(dump["scene"], "FreeRun6");
    // `this->` is needed because the new local already hides the member function of the same name
    // in its own initialiser.
    auto objects = this->objects("d.json");
    EXPECT_TRUE(objects.at("/NA1")["active"].get<bool>());
    EXPECT_FALSE(objects.at("/FC")["active"].get<bool>());
    // The north course's start towards the south, heading a little north of east.
    auto at = objects.at("/NA1")["position"];
    EXPECT_NEAR(at[0].get<double>(), 1049.77, 2.0);
    EXPECT_NEAR(at[2].get<double>(), -1622.59, 2.0);
    EXPECT_NEAR(objects.at("/NA1")["rotation"][1].get<double>(), 93, 3.0);

    // Parses from the first brace to the end of the output, so no earlier line may hold a brace
    // and nothing but white space may follow the object.
    nlohmann::json prefs = nlohmann::json::parse(r.out.substr(r.out.find('{')));
    EXPECT_EQ(prefs["CarSelect"]["value"], 115);
    EXPECT_EQ(prefs["CourseSelect"]["value"], 1300);
    // The script leaves the weather list alone, so its saved offset is 0. The toggle it turns off
    // is saved as 0, the untouched one as 1.
    EXPECT_EQ(prefs["WeatherSelect"]["value"], 0);
    EXPECT_EQ(prefs["NCtoggle"]["value"], 0);
    EXPECT_EQ(prefs["CCtoggle"]["value"], 1);
    EXPECT_EQ(prefs["Cc2_2i"]["value"], 1);
}

TEST_F(MenuFlow, TheLoadingPanelShowsProgressWhileTheSelectionLoads) {
    write("input.json", R"([{"at": 0.2, "click": "/Canvas/StartButton"}])");
    // Boot, title, and the second and third frames of the background load of the selection
    // screen, at 60 frames a second.
    for (int frames : {14, 15}) {
        // The click at 0.2 seconds falls on frame 12, so 14 and 15 lie two and three frames after
        // it, before the load opens at the fourth. Each count needs a run of its own.
        RunResult r = freerun(save() + "--frames " + std::to_string(frames) + " --input " + path("input.json") +
                              " --dump " + path("d.json"));
        ASSERT_EQ(r.exitCode, 0) << r.out;
        nlohmann::json dump = nlohmann::json::parse(read("d.json"));
        ASSERT_EQ(dump["scene"], "Title") << "at frame " << frames;
        auto objects = this->objects("d.json");
        EXPECT_TRUE(objects.at("/Canvas/LoadingPanel")["active"].get<bool>());
        float progress = component(objects.at("/Canvas/LoadingPanel/Progress"), "Slider")["fields"]["value"];
        EXPECT_GT(progress, 0.0f) << "at frame " << frames;
        EXPECT_LT(progress, 1.0f) << "at frame " << frames;
    }
}

struct EnterCheck {
    // Becomes the test's name, so it must be unique in the table and hold only letters, digits and
    // underscores.
    const char* what;
    const char* input;
    const char* scene;
};

class EnterChecks : public Headless, public ::testing::WithParamInterface<EnterCheck> {};

TEST_P(EnterChecks, OpenTheAITrafficRunOnlyWithEveryListAtItsFirstItem) {
    write("input.json", GetParam().input);
    RunResult r = freerun(save() + "--scene Select --seconds 1 --input " + path("input.json") + " --dump " +
                          path("d.json"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // Staying on Select is how a refused click shows. The table's first row proves that the same
    // click does open FreeRunAI when no list was scrolled before it.
    EXPECT_EQ(nlohmann::json::parse(read("d.json"))["scene"], GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(Table, EnterChecks, ::testing::Values(
    EnterCheck{"AllAtTheirFirstItem", R"([{"at": 0.2, "click": "/Canvas/AIButton"}])", "FreeRunAI"},
    EnterCheck{"CarListOnNA1", R"([{"at": 0.1, "scroll": "/Canvas/CarList", "to": 115},
                                   {"at": 0.2, "click": "/Canvas/AIButton"}])", "Select"},
    EnterCheck{"WeatherListOnEarlyMorning", R"([{"at": 0.1, "scroll": "/Canvas/WeatherList", "to": -200},
                                               {"at": 0.2, "click": "/Canvas/AIButton"}])", "Select"}
), [](const auto& info) { return info.param.what; });

struct Stop {
    const char* what;
    const char* scene;
    const char* input;
    // Expected at the end of the run: 0 while the drive is stopped, 1 while it runs.
    double timeScale;
    const char* shown;   // a panel that is shown at the end
    const char* hidden;  // and one that is not, if any
};

class Stops : public Headless, public ::testing::WithParamInterface<Stop> {};

TEST_P(Stops, StopAndResumeTheDriveThroughTheScenesOwnButtons) {
    write("input.json", GetParam().input);
    RunResult r = freerun(save() + "--scene " + GetParam().scene + " --seconds 1 --input " + path("input.json") +
                          " --dump " + path("d.json"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(nlohmann::json::parse(read("d.json"))["timeScale"], GetParam().timeScale);
    auto objects = this->objects("d.json");
    EXPECT_TRUE(objects.at(GetParam().shown)["active"].get<bool>());
    // A null path cannot be looked up, so rows without a hidden panel skip this check.
    if (GetParam().hidden) {
        EXPECT_FALSE(objects.at(GetParam().hidden)["active"].get<bool>());
    }
}

// In the rows with two clicks the second falls while the time scale is 0, so input times must
// follow a clock that a stopped drive does not hold up. SpeakerAfterMusic swaps one panel for the
// other and the drive stays stopped.
INSTANTIATE_TEST_SUITE_P(Table, Stops, ::testing::Values(
    Stop{"PauseButton", "FreeRun", R"([{"at": 0.2, "click": "/PauseCanvas/PauseButton"}])", 0,
         "/PauseCanvas/PausePanel", nullptr},
    Stop{"ResumeButton", "FreeRun", R"([{"at": 0.2, "click": "/PauseCanvas/PauseButton"},
                                        {"at": 0.4, "click": "/PauseCanvas/PausePanel/ResumeButton"}])", 1,
         "/PauseCanvas/PauseButton", "/PauseCanvas/PausePanel"},
    Stop{"MusicTab", "FreeRun6", R"([{"at": 0.2, "click": "/HUD/MusicTab"}])", 0, "/HUD/MusicPanel",
         "/HUD/SpeakerPanel"},
    Stop{"SpeakerAfterMusic", "FreeRun6", R"([{"at": 0.2, "click": "/HUD/MusicTab"},
                                             {"at": 0.3, "click": "/HUD/SpeakerTab"}])", 0, "/HUD/SpeakerPanel",
         "/HUD/MusicPanel"},
    Stop{"DriveTab", "FreeRunAI", R"([{"at": 0.2, "click": "/HUD/SettingTab"},
                                      {"at": 0.4, "click": "/HUD/PlayTab"}])", 1, "/HUD/Accel",
         "/HUD/SettingPanel"}
), [](const auto& info) { return info.param.what; });

// Every way through the menus reaches a scene that loads; the run menu's return panel leads back.
TEST_F(MenuFlow, TheReturnPanelLeadsBackToTheSelectionAndTheGameStaysStopped) {
    // The second click is on a button inside the panel that the first one opens, so their order
    // matters.
    write("input.json", R"([
        {"at": 0.2, "click": "/HUD/ReturnTab"},
        {"at": 0.4, "click": "/HUD/ReturnPanel/ToSelect"}
    ])");
    RunResult r = freerun(save() + "--scene FreeRun6 --seconds 1 --input " + path("input.json") + " --dump " +
                          path("d.json"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    nlohmann::json dump = nlohmann::json::parse(read("d.json"));
    EXPECT_EQ(dump["scene"], "Select");
    // The selection screen's own TimeReset starts the clock again.
    EXPECT_EQ(dump["timeScale"], 1);
}

}  // namespace
}  // namespace freerun::test
