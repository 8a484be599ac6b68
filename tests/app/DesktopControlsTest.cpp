/*
 * Checks keyboard, focus and mouse control by running the game binary with a scripted input file
 * and reading the state it dumps. Desktop::run writes the script, starts the binary and indexes
 * the dump by object path; the tests then look objects up through active, drivenCar and field.
 * What they see is the state when the run ends, so the event times and the --seconds value
 * together decide the result. Runs within one test use the same save() argument, so their order
 * can matter.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "tests/support/HeadlessBinary.h"

namespace freerun::test {
namespace {

/// A field of the first component of `type` on a dumped object.
nlohmann::json field(const nlohmann::json& object, const std::string& type, const std::string& name) {
    // The component is const, and operator[] on a const json object needs the key to exist, so
    // `name` has to be a field the component dumps. An absent component throws and fails the test.
    for (const auto& c : object["components"])
        if (c["type"] == type) return c["fields"][name];
    throw std::runtime_error(object["path"].get<std::string>() + " has no " + type);
}

/// A run of the binary with an input script, and what its dump says.
class Desktop : public Headless {
protected:
    RunResult run(const std::string& flags, const std::string& script) {
        write("input.json", script);
        RunResult r = freerun(save() + flags + " --input " + path("input.json") + " --dump " + path("d.json"));
        // After a failed run, dump and byPath still hold the previous run or nothing, so callers
        // assert the exit code before looking at them.
        if (r.exitCode == 0) {
            dump = nlohmann::json::parse(read("d.json"));
            byPath = objects("d.json");
        }
        return r;
    }
    bool active(const std::string& path) const { return byPath.at(path)["active"].get<bool>(); }
    /// The touch controller of the car the car choice left active.
    const nlohmann::json& drivenCar() const {
        // The returned reference points into byPath and is good only until the next successful run
        // replaces the map.
        for (const auto& [path, o] : byPath)
            if (o["active"].get<bool>() && o["tag"] == "Player")
                for (const auto& c : o["components"])
                    if (c["type"] == "touchDRIVE2") return o;
        throw std::runtime_error("no active car with a touch controller");
    }

    nlohmann::json dump;
    std::map<std::string, nlohmann::json> byPath;
};

// Builds a press and a release as two events without the surrounding brackets, so callers can join
// several. For Escape from 0.5 to 0.6 the first is {"at": 0.500000, "key": "Escape", "down":
// true}.
std::string keyHeld(const std::string& key, double from, double to) {
    return R"({"at": )" + std::to_string(from) + R"(, "key": ")" + key + R"(", "down": true}, {"at": )" +
           std::to_string(to) + R"(, "key": ")" + key + R"(", "down": false})";
}

struct ArrowCase {
    const char* scene;
    const char* key;
    const char* flag;  // the touch controller's flag the held button sets
};

class ArrowKeys : public Desktop, public ::testing::WithParamInterface<ArrowCase> {};

// The arrows hold the on-screen buttons as a finger would: the flag is up while the key is down,
// and down again once it is let go.
TEST_P(ArrowKeys, HoldTheDrivingButtonsAsAFingerWould) {
    const ArrowCase& c = GetParam();
    // The run ends at 1 s with the release due at 5, so the key is still down in the dump; in the
    // second run it is let go at 0.6, before the end.
    ASSERT_EQ(run(std::string("--scene ") + c.scene + " --seconds 1", "[" + keyHeld(c.key, 0.5, 5) + "]").exitCode, 0);
    EXPECT_TRUE(field(drivenCar(), "touchDRIVE2", c.flag).get<bool>()) << c.key;
    ASSERT_EQ(run(std::string("--scene ") + c.scene + " --seconds 1", "[" + keyHeld(c.key, 0.3, 0.6) + "]").exitCode, 0);
    EXPECT_FALSE(field(drivenCar(), "touchDRIVE2", c.flag).get<bool>()) << c.key << " let go";
}

// The names join scene and key, since RightArrow appears for two scenes and test names must be
// unique.
INSTANTIATE_TEST_SUITE_P(Table, ArrowKeys, ::testing::Values(
    ArrowCase{"FreeRun6", "LeftArrow", "Left"},
    ArrowCase{"FreeRun6", "RightArrow", "Right"},
    ArrowCase{"FreeRun6", "UpArrow", "Accel"},
    ArrowCase{"FreeRun6", "DownArrow", "Brake"},
    ArrowCase{"FreeRunAI", "RightArrow", "Right"}),
    [](const auto& info) { return std::string(info.param.scene) + "_" + info.param.key; });

struct MenuCase {
    const char* name;
    const char* scene;
    const char* script;
    const char* shown;  // the object that shows the menu open, or "" when the scene changed
    bool open;          // whether it is open at the end
    double timeScale;
    const char* endScene;
};

class EscapeAndFocus : public Desktop, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(EscapeAndFocus, OpenAndCloseTheMenuOfEachScreen) {
    const MenuCase& c = GetParam();
    // -150 lies in the NA1 car's band, so the classic run has a car and its no-car panel stays
    // away. The 1.5 seconds leave room for the second Escape at 1.0 to 1.1.
    ASSERT_EQ(run(std::string("--scene ") + c.scene + " --pref CarSelect=-150 --seconds 1.5", c.script).exitCode, 0);
    EXPECT_EQ(dump["scene"], c.endScene);
    // An empty path has nothing to look up, and active would throw on a path the dump lacks.
    if (*c.shown) {
        EXPECT_EQ(active(c.shown), c.open);
    }
    EXPECT_EQ(dump["timeScale"].get<double>(), c.timeScale);
}

// MenuCase keeps only the c_str pointers, so these strings need static storage that lasts until
// the tests have run.
const std::string escOnce = "[" + keyHeld("Escape", 0.5, 0.6) + "]";
// The second press comes while a paused run's timeScale is 0, so the cases that close a pause menu
// need script time to go on during the pause.
const std::string escTwice = "[" + keyHeld("Escape", 0.5, 0.6) + ", " + keyHeld("Escape", 1.0, 1.1) + "]";
const std::string focusLost = R"([{"at": 0.5, "focus": false}])";

INSTANTIATE_TEST_SUITE_P(Table, EscapeAndFocus, ::testing::Values(
    MenuCase{"TabMenuOpens", "FreeRun6", escOnce.c_str(), "/HUD/MusicPanel", true, 0, "FreeRun6"},
    MenuCase{"TabMenuClosesAgain", "FreeRun6", escTwice.c_str(), "/HUD/StopSign", false, 1, "FreeRun6"},
    MenuCase{"AiTrafficTabMenu", "FreeRunAI", escOnce.c_str(), "/HUD/MusicPanel", true, 0, "FreeRunAI"},
    MenuCase{"PausePanelOpens", "FreeRun", escOnce.c_str(), "/PauseCanvas/PausePanel", true, 0, "FreeRun"},
    MenuCase{"PausePanelClosesAgain", "FreeRun", escTwice.c_str(), "/PauseCanvas/PausePanel", false, 1, "FreeRun"},
    MenuCase{"SelectionGoesBackToTheTitle", "Select", escOnce.c_str(), "", false, 1, "Title"},
    MenuCase{"TitleAsksWhetherToQuit", "Title", escOnce.c_str(), "/Canvas/QuitPanel", true, 1, "Title"},
    MenuCase{"TitleStaysOnTheSecondEsc", "Title", escTwice.c_str(), "/Canvas/QuitPanel", false, 1, "Title"},
    MenuCase{"RunPausesOnFocusLoss", "FreeRun6", focusLost.c_str(), "/HUD/MusicPanel", true, 0, "FreeRun6"},
    MenuCase{"ClassicRunPausesOnFocusLoss", "FreeRun", focusLost.c_str(), "/PauseCanvas/PausePanel", true, 0, "FreeRun"},
    MenuCase{"TitleIgnoresFocusLoss", "Title", focusLost.c_str(), "/Canvas/QuitPanel", false, 1, "Title"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Desktop, QuittingFromTheTitleEndsTheRunWithTheSettingsSaved) {
    RunResult r = run("--scene Title --seconds 5 --pref BGMvolume=-20",
                      R"([{"at": 0.3, "click": "/Canvas/QuitButton"}, {"at": 0.6, "click": "/Canvas/QuitPanel/Yes"}])");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_LT(dump["time"].get<double>(), 1.0) << "the run ends at the quit, not after five seconds";
    // A second start on the same save prints the preferences without running a frame. The check is
    // for the key's presence, not its value.
    RunResult again = freerun(save() + "--frames 0 --print-prefs");
    EXPECT_NE(again.out.find("\"BGMvolume\""), std::string::npos) << again.out;
}

// A fresh save has no car choice the classic run knows: the screen says so and offers the way back.
TEST_F(Desktop, AClassicRunWithoutACarSaysWhyAndLeadsBack) {
    ASSERT_EQ(run("--scene FreeRun --seconds 3", R"([{"at": 1, "click": "/PauseCanvas/NoCarPanel/ToSelect"}])").exitCode, 0);
    EXPECT_EQ(dump["scene"], "Select");

    // The run with --pref comes last, because a preference given that way can stay in the save, as
    // the quit test relies on.
    ASSERT_EQ(run("--scene FreeRun --seconds 0.5", "[]").exitCode, 0);
    EXPECT_TRUE(active("/PauseCanvas/NoCarPanel"));
    ASSERT_EQ(run("--scene FreeRun --pref CarSelect=-150 --seconds 0.5", "[]").exitCode, 0);
    EXPECT_FALSE(active("/PauseCanvas/NoCarPanel")) << "the NA1 came out at its start";
}

TEST_F(Desktop, TheClassicRunsPausePanelLeadsToTheTitle) {
    // The first click has to open the panel before the second can reach its button.
    ASSERT_EQ(run("--scene FreeRun --pref CarSelect=-150 --seconds 3",
                  R"([{"at": 0.5, "click": "/PauseCanvas/PauseButton"}, {"at": 1, "click": "/PauseCanvas/PausePanel/ToTitle"}])")
                  .exitCode,
              0);
    EXPECT_EQ(dump["scene"], "Title");
}

// The tab of the open panel is the one marked, and the drive tab again once the drive goes on.
TEST_F(Desktop, TheTabBarMarksTheOpenPanel) {
    const std::vector<std::string> tabs = {"/HUD/PlayTab", "/HUD/MusicTab", "/HUD/SpeakerTab", "/HUD/SettingTab",
                                           "/HUD/ReturnTab"};
    // Collects every marked tab, so comparing with a one-element list also proves that the other
    // four are off.
    auto marked = [&] {
        std::vector<std::string> on;
        for (const auto& t : tabs)
            if (field(byPath.at(t), "Toggle", "isOn").get<bool>()) on.push_back(t);
        return on;
    };
    ASSERT_EQ(run("--scene FreeRun6 --seconds 1", R"([{"at": 0.3, "click": "/HUD/MusicTab"}, {"at": 0.6, "click": "/HUD/SpeakerTab"}])")
                  .exitCode,
              0);
    EXPECT_EQ(marked(), std::vector<std::string>{"/HUD/SpeakerTab"});
    EXPECT_TRUE(active("/HUD/SpeakerPanel"));
    EXPECT_FALSE(active("/HUD/MusicPanel"));
    EXPECT_EQ(dump["timeScale"], 0);

    ASSERT_EQ(run("--scene FreeRun6 --seconds 1", R"([{"at": 0.3, "click": "/HUD/SettingTab"}, {"at": 0.6, "click": "/HUD/BackButton"}])")
                  .exitCode,
              0);
    EXPECT_EQ(marked(), std::vector<std::string>{"/HUD/PlayTab"});
    EXPECT_FALSE(active("/HUD/SettingPanel"));
    EXPECT_EQ(dump["timeScale"], 1);
}

// One choice of three: choosing quick switches normal off, and the controller steers quickly.
TEST_F(Desktop, TheSteeringSensitivityIsOneChoiceOfThree) {
    ASSERT_EQ(run("--scene FreeRun6 --seconds 1", R"([{"at": 0.3, "click": "/HUD/StrHigh"}, {"at": 0.6, "click": "/HUD/StrHigh"}])")
                  .exitCode,
              0);
    EXPECT_TRUE(field(byPath.at("/HUD/StrHigh"), "Toggle", "isOn").get<bool>()) << "a second click keeps the choice";
    EXPECT_FALSE(field(byPath.at("/HUD/StrMid"), "Toggle", "isOn").get<bool>());
    EXPECT_FALSE(field(byPath.at("/HUD/StrLow"), "Toggle", "isOn").get<bool>());
    // 13 belongs to StrHigh alone: with StrMid also on, the controller's later test would have set
    // 12.
    EXPECT_EQ(field(drivenCar(), "touchDRIVE2", "StrSnsitive").get<double>(), 13);
}

}  // namespace
}  // namespace freerun::test
