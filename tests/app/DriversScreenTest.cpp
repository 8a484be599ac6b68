/*
 * Plays short scripts of timed key, click, toggle and press events into the headless game and
 * checks what the driver then sees on the dials, buttons, camera and map. All but the classic run
 * go through drive, which runs the program once and replaces prefs and byPath with that run's
 * saved settings and dumped objects. The other helpers of the fixture read byPath alone, so they
 * speak for the latest run. Some tests call drive again to see what carries over between runs: the
 * camera view does, the cruise state does not.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "tests/support/HeadlessBinary.h"

namespace freerun::test {
namespace {

// Takes the first component of the type. A missing component throws with the object's path, but
// the field itself must exist, because reading an absent key of a const json object is not
// checked.
nlohmann::json field(const nlohmann::json& object, const std::string& type, const std::string& name) {
    for (const auto& c : object["components"])
        if (c["type"] == type) return c["fields"][name];
    throw std::runtime_error(object["path"].get<std::string>() + " has no " + type);
}

/// FreeRun6 with the NA1, an input script, and what the dump and the saved keys say after it.
class DriversScreen : public Headless {
protected:
    // Results go into members because ASSERT_EQ can only be used in a function that returns void.
    void drive(const std::string& flags, const std::string& script, double seconds) {
        write("input.json", script);
        RunResult r = freerun(save() + "--scene FreeRun6 --pref CarSelect=100 " + flags + " --seconds " +
                              std::to_string(seconds) + " --input " + path("input.json") + " --dump " + path("d.json") +
                              " --print-prefs");
        ASSERT_EQ(r.exitCode, 0) << r.out;
        // The program logs before it prints the prefs, so parsing starts at the first brace. No
        // earlier log line may hold a brace and nothing may follow the JSON.
        prefs = nlohmann::json::parse(r.out.substr(r.out.find('{')));
        byPath = objects("d.json");
    }
    double carSpeed() const {
        // The length of the velocity over all three axes, so climbing counts too: (3, 0, 4) gives
        // 5.
        auto v = byPath.at("/NA1")["velocity"];
        return std::sqrt(v[0].get<double>() * v[0].get<double>() + v[1].get<double>() * v[1].get<double>() +
                         v[2].get<double>() * v[2].get<double>());
    }
    std::string shown(const std::string& path) const { return field(byPath.at(path), "Text", "text"); }
    // The fourth number of the colour is its opacity, and 0 means the image cannot be seen.
    double alpha(const std::string& path) const { return field(byPath.at(path), "Image", "color")[3].get<double>(); }

    // Keyed by setting name, each entry holding its "type" and "value".
    nlohmann::json prefs;
    // Keyed by the object's full path. Lookups use at, so a path that is not in the dump throws
    // and fails the test.
    std::map<std::string, nlohmann::json> byPath;
};

// No release follows, so the key stays down until the run ends.
constexpr const char* throttle = R"([{"at": 0.3, "key": "UpArrow", "down": true}])";

struct UnitCase {
    const char* flags;
    // Multiplies metres per second: 10 m/s is 36 km/h, or about 22.37 mph, which the dial shows as
    // 22.
    double perMetrePerSecond;
    const char* unit;
};

class SpeedUnits : public DriversScreen, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(SpeedUnits, TheDialShowsTheCarsSpeedInTheChosenUnit) {
    drive(GetParam().flags, throttle, 6);
    // A standing car would read 0 in either unit, and the next check would then pass with a wrong
    // factor.
    ASSERT_GT(carSpeed(), 5) << "the car is under way";
    EXPECT_EQ(shown("/HUD/Speedo/Dial/Speed"), std::to_string(std::lround(carSpeed() * GetParam().perMetrePerSecond)));
    EXPECT_EQ(shown("/HUD/Speedo/Dial/Unit"), GetParam().unit);
}

INSTANTIATE_TEST_SUITE_P(Table, SpeedUnits, ::testing::Values(UnitCase{"", 3.6, "km/h"},
                                                             UnitCase{"--pref SpeedUnit=1:int", 3.6 / 1.609344, "mph"}));

TEST_F(DriversScreen, TheUnitIsChosenOnTheSettingTabAndKept) {
    // The tab is clicked first to open the panel that holds the row. The value saved for mph is 1,
    // the same that the table above passes in.
    drive("", R"([{"at": 0.3, "click": "/HUD/SettingTab"}, {"at": 0.6, "click": "/HUD/SettingPanel/SpeedRow/Mph"}])", 1);
    EXPECT_EQ(prefs["SpeedUnit"]["value"], 1);
    EXPECT_TRUE(field(byPath.at("/HUD/SettingPanel/SpeedRow/Mph"), "Toggle", "isOn").get<bool>());
    EXPECT_FALSE(field(byPath.at("/HUD/SettingPanel/SpeedRow/Kmh"), "Toggle", "isOn").get<bool>());
}

TEST_F(DriversScreen, TheGraphicsQualityIsChosenOnTheSettingTabAndKept) {
    // The array is left open on purpose: one run closes it at once, the other adds a second click
    // before closing it.
    const std::string openTab = R"([{"at": 0.3, "click": "/HUD/SettingTab"})";
    // Looks in byPath when called, not when defined, so it can be used again after each drive.
    auto on = [this](const char* level) {
        return field(byPath.at(std::string("/HUD/SettingPanel/GraphicsRow/") + level), "Toggle", "isOn").get<bool>();
    };
    drive("--pref GraphicsQuality=0:int", openTab + "]", 1);
    EXPECT_TRUE(on("Low"));
    EXPECT_FALSE(on("Normal"));
    EXPECT_FALSE(on("High"));
    drive("", openTab + R"(, {"at": 0.6, "click": "/HUD/SettingPanel/GraphicsRow/High"}])", 1);
    EXPECT_EQ(prefs["GraphicsQuality"]["value"], 2);
    EXPECT_TRUE(on("High"));
    EXPECT_FALSE(on("Low"));
}

TEST_F(DriversScreen, TheCruiseStateShowsWhileCruiseIsOn) {
    drive("", R"([{"at": 0.3, "toggle": "/HUD/Cruise", "on": true}])", 1);
    EXPECT_TRUE(byPath.at("/HUD/Speedo/Dial/Cruise")["active"].get<bool>());
    // Cruise was switched on in the run before, and a fresh run must still start with it off.
    drive("", "[]", 1);
    EXPECT_FALSE(byPath.at("/HUD/Speedo/Dial/Cruise")["active"].get<bool>());
}

// The driving buttons fade while the keyboard drives, and come back at a press on the screen.
TEST_F(DriversScreen, TheTouchButtonsGetOutOfTheWayOfTheKeyboard) {
    drive("", throttle, 1.5);
    for (const char* b : {"/HUD/Left", "/HUD/Right", "/HUD/Brake", "/HUD/Accel"}) EXPECT_EQ(alpha(b), 0) << b;
    EXPECT_TRUE(field(byPath.at("/NA1"), "touchDRIVE2", "Accel").get<bool>()) << "a faded button still drives";

    // The arrow key is still held when the screen is pressed, so it is the press that brings the
    // buttons back. The dump is taken one second later.
    drive("", R"([{"at": 0.3, "key": "UpArrow", "down": true}, {"at": 1.5, "press": "/HUD/Right"}])", 2.5);
    EXPECT_GT(alpha("/HUD/Left"), 0.5);

    // With 2 the buttons are hidden even though no key is touched; with 1 they stay although the
    // keyboard drives.
    drive("--pref TouchButtons=2:int", "[]", 1.5);
    EXPECT_EQ(alpha("/HUD/Left"), 0) << "never shown";
    drive("--pref TouchButtons=1:int", throttle, 1.5);
    EXPECT_GT(alpha("/HUD/Left"), 0.5) << "always shown";
}

TEST_F(DriversScreen, F5ChangesTheViewForThisRunAndTheNextAndTabLooksBack) {
    // F5 is let go but Tab is held to the end, because looking back must still be going on when
    // the dump is taken.
    drive("", R"([{"at": 0.3, "key": "F5", "down": true}, {"at": 0.4, "key": "F5", "down": false},
                  {"at": 0.5, "key": "Tab", "down": true}])", 1);
    EXPECT_EQ(field(byPath.at("/MainCamera"), "ChaseCamera", "view"), "FarChase");
    EXPECT_TRUE(field(byPath.at("/MainCamera"), "ChaseCamera", "lookBack").get<bool>());
    EXPECT_EQ(prefs["CameraView"]["value"], 1);

    drive("", "[]", 0.5);
    EXPECT_EQ(field(byPath.at("/MainCamera"), "ChaseCamera", "view"), "FarChase") << "the next run keeps it";
    EXPECT_FALSE(field(byPath.at("/MainCamera"), "ChaseCamera", "lookBack").get<bool>());
}

TEST_F(DriversScreen, F1ShowsTheKeysAndPutsThemAway) {
    drive("", R"([{"at": 0.3, "key": "F1", "down": true}, {"at": 0.4, "key": "F1", "down": false}])", 1);
    EXPECT_TRUE(byPath.at("/HUD/HelpPanel")["active"].get<bool>());
    // The key is released between the two presses so that the second counts as a new one and
    // closes the panel.
    drive("", R"([{"at": 0.3, "key": "F1", "down": true}, {"at": 0.4, "key": "F1", "down": false},
                  {"at": 0.6, "key": "F1", "down": true}, {"at": 0.7, "key": "F1", "down": false}])", 1);
    EXPECT_FALSE(byPath.at("/HUD/HelpPanel")["active"].get<bool>());
}

TEST_F(DriversScreen, TheMapInTheCornerComesAndGoesWithMAndTurnsAsTheSettingSays) {
    drive("", "[]", 1);
    EXPECT_TRUE(byPath.at("/HUD/Map")["active"].get<bool>());
    EXPECT_FALSE(field(byPath.at("/HUD/Map"), "MiniMap", "headingUp").get<bool>());
    // The circuit's lanes around the start, its traffic and the starts on it.
    EXPECT_GT(field(byPath.at("/HUD/Map"), "MiniMap", "laneStrokes").get<int>(), 100);
    EXPECT_GE(field(byPath.at("/HUD/Map"), "MiniMap", "startMarkers").get<int>(), 2);
    drive("", R"([{"at": 0.3, "key": "M", "down": true}, {"at": 0.4, "key": "M", "down": false}])", 1);
    EXPECT_FALSE(byPath.at("/HUD/Map")["active"].get<bool>());
    drive("", R"([{"at": 0.3, "click": "/HUD/SettingTab"}, {"at": 0.6, "click": "/HUD/SettingPanel/MapRow/HeadingUp"}])", 1);
    EXPECT_EQ(prefs["MapOrientation"]["value"], 1);
    EXPECT_TRUE(field(byPath.at("/HUD/Map"), "MiniMap", "headingUp").get<bool>());
}

TEST_F(DriversScreen, TheClassicRunHasTheMapAndTheResetToo) {
    write("input.json", "[]");
    // Calls the program directly because drive is tied to FreeRun6. In this scene the map hangs
    // under the pause canvas instead of the HUD.
    RunResult r = freerun(save() + "--scene FreeRun --pref CarSelect=-150 --pref CourseSelect=0 --pref Cc1=1:int --seconds 1 --input " +
                          path("input.json") + " --dump " + path("d.json"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto objects = this->objects("d.json");
    EXPECT_GT(field(objects.at("/PauseCanvas/Map"), "MiniMap", "laneStrokes").get<int>(), 100);
    // Also proves that the reset is there, since field throws when the object has no CarReset.
    EXPECT_EQ(field(objects.at("/FreeRunFlow"), "CarReset", "offDeckFor").get<double>(), 0);
}

TEST_F(DriversScreen, BackspacePutsTheCarBackOnItsLaneAtAStandstill) {
    // The throttle is let go at the moment of the reset. If it were still held, the car would pull
    // away again in the last second and no longer be near standstill.
    drive("", R"([{"at": 0.3, "key": "UpArrow", "down": true}, {"at": 5, "key": "UpArrow", "down": false},
                  {"at": 5, "key": "Backspace", "down": true}, {"at": 5.1, "key": "Backspace", "down": false}])",
          6);
    EXPECT_LT(carSpeed(), 1) << "set down at a standstill";
    EXPECT_FALSE(byPath.at("/HUD/OffDeck")["active"].get<bool>());
}

}  // namespace
}  // namespace freerun::test
