/*
 * Checks the headless program from the outside, by its exit code, its output and the files it
 * writes. A good run ends with 0, content that cannot be loaded with 1, and bad arguments or a bad
 * input script with 2. The tests cover the start into the title, settings kept between runs, a
 * dump that comes out the same each time, and the messages for each kind of failure. SpoiltContent
 * damages a copy of the content, so that real loading errors can be provoked.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "tests/support/HeadlessBinary.h"

namespace freerun::test {
namespace {

TEST_F(Headless, TheDefaultRunBootsIntoTheTitleAndSaysWhatItDid) {
    // No scene is named, so the program takes its own way from Boot to Title, and three frames
    // must be enough for it.
    RunResult r = freerun(save() + "--frames 3");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("opened scene \"Boot\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("opened scene \"Title\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ran 3 frames"), std::string::npos) << r.out;
}

TEST_F(Headless, PrefsAreWrittenWithTheirTypesAndSurviveARestart) {
    // Zero frames are run, so the settings must be written even when the game never advances. The
    // second run is given no values and can only know them from the save.
    RunResult first = freerun(save() + "--frames 0 --pref CourseSelect=1300 --pref Cc1=1:int --pref BGMvolume=-80");
    ASSERT_EQ(first.exitCode, 0) << first.out;
    RunResult second = freerun(save() + "--frames 0 --print-prefs");
    ASSERT_EQ(second.exitCode, 0) << second.out;
    auto json = nlohmann::json::parse(second.out.substr(second.out.find('{')));
    // A value without a suffix is stored as a float, even a whole number such as 1300; ":int"
    // makes it an integer.
    EXPECT_EQ(json["CourseSelect"], (nlohmann::json{{"type", "float"}, {"value", 1300.0}}));
    EXPECT_EQ(json["Cc1"], (nlohmann::json{{"type", "int"}, {"value", 1}}));
    EXPECT_EQ(json["BGMvolume"]["value"], -80.0);
}

TEST_F(Headless, TheDumpHoldsTheSceneAndRepeatsRunForRun) {
    write("input.json", R"([{"at": 0.1, "key": "Z", "down": true}])");
    // Both runs share the seed, the length and the script, and differ only in where they write the
    // dump.
    std::string args = save() + "--scene Title --seconds 0.5 --seed 7 --input " + path("input.json") + " --dump ";
    ASSERT_EQ(freerun(args + path("a.json")).exitCode, 0);
    ASSERT_EQ(freerun(args + path("b.json")).exitCode, 0);
    // Compared as text, so a change in the order of fields or in the last digit of a number fails
    // too.
    EXPECT_EQ(read("a.json"), read("b.json"));
    auto dump = nlohmann::json::parse(read("a.json"));
    EXPECT_EQ(dump["scene"], "Title");
    // Half a second makes 30 frames, so the run steps at 60 frames a second.
    EXPECT_EQ(dump["frame"], 30);
    EXPECT_EQ(dump["timeScale"], 1.0);
    EXPECT_EQ(dump["sky"], "Sunset");
    EXPECT_EQ(dump["mixer"], (nlohmann::json{{"BGM", 0.0}, {"SE", 0.0}})) << "a fresh install plays at full level";
    EXPECT_EQ(dump["screen"]["autorotateToLandscapeLeft"], true) << "the title allows landscape-left";
    const auto& object = dump["objects"][0];
    EXPECT_EQ(object["path"], "/TitleScreen");
    EXPECT_EQ(object["active"], true);
    EXPECT_EQ(object["layer"], "Default");
    EXPECT_EQ(object["components"][0]["type"], "TimeReset");
}

struct BadRun {
    const char* args;
    // Empty when the row needs no script.
    const char* input;
    const char* message;
};

class BadRuns : public Headless, public ::testing::WithParamInterface<BadRun> {};

TEST_P(BadRuns, StopWithAClearMessage) {
    // Looks at the first character, so an empty string writes no file.
    if (*GetParam().input) write("input.json", GetParam().input);
    std::string args = GetParam().args;
    // The table is built before the test has a directory, so its rows say INPUT and the real path
    // is put in here. The 5 is the length of that word.
    auto at = args.find("INPUT");
    if (at != std::string::npos) args.replace(at, 5, path("input.json"));
    RunResult r = freerun(save() + args);
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_NE(r.out.find(GetParam().message), std::string::npos) << r.out;
}

// Each message is only a fragment that must appear somewhere in the output. The last row's script
// is well formed and fails only because the scene has no such object to click, yet this too must
// end with 2.
INSTANTIATE_TEST_SUITE_P(Table, BadRuns, ::testing::Values(
    BadRun{"--frobnicate", "", "frobnicate"},
    BadRun{"--frames 3 --seconds 2", "", "excludes"},
    BadRun{"--frames -1", "", "--frames"},
    BadRun{"--seconds nan", "", "--seconds: not a finite number"},
    BadRun{"--seconds 1e300", "", "--seconds: Value 1e300 not in range"},
    BadRun{"--frames 100000000000", "", "--frames: Value 100000000000 not in range"},
    BadRun{"--demo", "", "--demo plays its own tour"},
    BadRun{"--pref CourseSelect", "", "expected KEY=VALUE"},
    BadRun{"--pref Cc1=1.5:int", "", "is not a 32-bit integer"},
    BadRun{"--pref CourseSelect=abc", "", "is not a number"},
    BadRun{"--pref CourseSelect=0x10", "", "\"0x10\" is not a number"},
    BadRun{"--input /nonexistent/input.json", "", "cannot read"},
    BadRun{"--input INPUT", "[{\"at\": 0, \"key\": \"Nope\", \"down\": true}]", "events[0]: unknown key name"},
    BadRun{"--input INPUT", "[{\"at\": 0, \"call\": \"Nobody.Nothing\"}]", "no component type \"Nobody\""},
    BadRun{"--input INPUT --frames 2", "[{\"at\": 0, \"click\": \"/Nowhere\"}]", "no object at \"/Nowhere\""}
), [](const auto& info) { return "case" + std::to_string(info.index); });

/// A copy of the shipped content with one file spoilt by replacing `from` with `to` in it.
class SpoiltContent : public Headless {
protected:
    // Replaces only the first match. Returns the arguments that point the program at the copy,
    // ending in a space so that the caller can add its own. Call it once per test, as it fills the
    // same directory.
    std::string spoil(const std::string& file, const std::string& from, const std::string& to) {
        std::filesystem::copy(FREERUN_CONTENT_DIR, dir / "content", std::filesystem::copy_options::recursive);
        std::string text = read("content/" + file);
        auto at = text.find(from);
        // EXPECT_NE because a function that returns a value cannot use ASSERT_NE. If the text is
        // not found, the replace below throws, so no test goes on with unspoilt content.
        EXPECT_NE(at, std::string::npos) << from << " is not in " << file;
        write("content/" + file, text.replace(at, from.size(), to));
        return save() + "--content " + path("content") + " ";
    }
};

// Copying a broken template used to abort the game (exit 134) the moment a car was copied.
TEST_F(SpoiltContent, ABrokenTemplateFailsTheSceneThatNamesItWithTheTemplatesMessage) {
    RunResult r = freerun(spoil("templates/TrafficCar.json", "\"mass\": 1200", "\"mass\": \"heavy\"") + "--scene FreeRun6 --frames 5");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    // The message leads from the scene's field that names the template to the template's file, and
    // then to the object and field inside it.
    EXPECT_NE(r.out.find("field \"otherCar1\": " + path("content/templates/TrafficCar.json") +
                         ": /TrafficCar/Car, component Rigidbody, field \"mass\": expected a number"),
              std::string::npos)
        << r.out;
}

// A scene that failed to load mid-game left the player on its loading panel, and the run passed.
TEST_F(SpoiltContent, ASceneThatFailsToLoadMidGameEndsAHeadlessRunWithExitOne) {
    // A comma straight after the opening brace is not valid JSON. Only the Select scene is
    // damaged, so the title still opens and the failure comes when the start button is clicked.
    std::string args = spoil("scenes/Select.json", "{", "{,");
    write("input.json", R"([{"at": 0.2, "click": "/Canvas/StartButton"}])");
    RunResult r = freerun(args + "--scene Title --seconds 2 --input " + path("input.json"));
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("freerun: cannot open scene \"Select\": " + path("content/scenes/Select.json") +
                         ": syntax error at line 1"),
              std::string::npos)
        << r.out;
    // A completed run reports how many frames it ran, so the absence of that line shows that it
    // was cut short.
    EXPECT_EQ(r.out.find("ran "), std::string::npos) << "the run stops at the failure";
}

TEST_F(Headless, AnUnknownSceneIsAContentError) {
    RunResult r = freerun(save() + "--scene Nowhere");
    // The name comes from the command line, but a scene that is not found counts as a content
    // error, so the code is 1 and not 2.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("not in the build list"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace freerun::test
