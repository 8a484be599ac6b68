/*
 * Checks how a JSON input script becomes a list of timed events and how those are handed out as
 * time passes. parse reads the text, sorts the events by time and throws an InputScriptError for
 * anything malformed; load does the same for a file on disk. takeDue then gives out the events
 * whose time has come, once each, while events() keeps the full list. A large table pins down the
 * error messages, which lead the writer of a script to the file, the event and the field at fault.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/input/InputScript.h"

namespace freerun {
namespace {

TEST(InputScript, ReadsEveryKindOfEvent) {
    auto s = InputScript::parse(R"([
        {"at": 0.5, "key": "Z", "down": true},
        {"at": 1, "press": "/Canvas/Accel"},
        {"at": 2, "release": "/Canvas/Accel"},
        {"at": 3, "click": "/Canvas/Start"},
        {"at": 4, "toggle": "/Canvas/CC", "on": false},
        {"at": 5, "slider": "/Canvas/BGM", "value": 0.5},
        {"at": 6, "scroll": "/Canvas/CarList", "to": 115},
        {"at": 7, "call": "touchDRIVE2.AccelButtonDown", "object": "/NA1", "arg": 2},
        {"at": 8, "call": "Car.Reset"}
    ])", "in.json");
    const auto& e = s.events();
    ASSERT_EQ(e.size(), 9u);

    EXPECT_EQ(e[0].kind, InputEventKind::Key);
    EXPECT_EQ(e[0].at, 0.5);
    EXPECT_EQ(e[0].target, "Z");
    EXPECT_TRUE(e[0].flag);
    // One element has to spell out std::pair, because the type of the list is deduced from it and
    // the bare braces give none.
    for (auto [i, kind] : {std::pair{1, InputEventKind::Press}, {2, InputEventKind::Release}, {3, InputEventKind::Click}})
        EXPECT_EQ(e[i].kind, kind) << i;
    EXPECT_EQ(e[2].target, "/Canvas/Accel");
    EXPECT_EQ(e[3].target, "/Canvas/Start");
    EXPECT_EQ(e[4].kind, InputEventKind::Toggle);
    EXPECT_EQ(e[4].target, "/Canvas/CC");
    EXPECT_FALSE(e[4].flag);
    EXPECT_EQ(e[5].kind, InputEventKind::Slider);
    EXPECT_EQ(e[5].value, 0.5f);
    EXPECT_EQ(e[6].kind, InputEventKind::Scroll);
    EXPECT_EQ(e[6].target, "/Canvas/CarList");
    EXPECT_EQ(e[6].value, 115);

    EXPECT_EQ(e[7].kind, InputEventKind::Call);
    // The text of a call is split at its dot: the type goes to target and the rest to operation.
    // The object to call it on is kept apart, in object.
    EXPECT_EQ(e[7].target, "touchDRIVE2");
    EXPECT_EQ(e[7].operation, "AccelButtonDown");
    EXPECT_EQ(e[7].object, "/NA1");
    // Asserted and not just expected, since the next line dereferences arg.
    ASSERT_TRUE(e[7].arg);
    EXPECT_EQ(e[7].arg->asNumber(), 2);
    EXPECT_EQ(e[8].target, "Car");
    EXPECT_EQ(e[8].operation, "Reset");
    // A call may leave out both "object" and "arg"; they then stay empty instead of taking on a
    // default, so a reader has to test them before use.
    EXPECT_FALSE(e[8].object.has_value());
    EXPECT_FALSE(e[8].arg.has_value());
}

TEST(InputScript, ReadsFieldEditsWithAValueOfAnyKind) {
    auto s = InputScript::parse(R"([
        {"at": 2, "set": "/Canvas/Title", "component": "Text_scroll", "field": "scrollSpeed", "value": 50},
        {"at": 3, "set": "/Canvas/Title", "component": "Text", "field": "color", "value": [1, 0.5, 0, 1]},
        {"at": 4, "set": "/Car", "component": "Recorder", "field": "buddy", "value": null}
    ])", "in.json");
    const auto& e = s.events();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].kind, InputEventKind::Set);
    EXPECT_EQ(e[0].at, 2);
    EXPECT_EQ(e[0].target, "/Canvas/Title");
    EXPECT_EQ(e[0].component, "Text_scroll");
    EXPECT_EQ(e[0].field, "scrollSpeed");
    EXPECT_EQ(e[0].fieldValue, Value(50));
    EXPECT_EQ(e[1].fieldValue, (Value(Value::Array{1, 0.5, 0, 1})));
    // A null that is written out is a value like any other. Leaving "value" out altogether is an
    // error, as the table of bad scripts shows.
    EXPECT_TRUE(e[2].fieldValue.isNull());
}

TEST(InputScript, SortsByTimeKeepingFileOrderForEqualTimes) {
    // Enough events that a sort which is not stable shows it.
    std::string text = "[";
    std::vector<std::string> expected[3];
    for (int i = 0; i < 40; ++i) {
        // Runs 0, 1, 2, 0, 1, 2 and so on, and the time written is 2 minus that. So /E0 is at 2,
        // /E1 at 1, /E2 at 0 and /E3 at 2 again: the file is out of order and each time has many
        // events.
        int at = (i * 7) % 3;
        std::string target = "/E" + std::to_string(i);
        text += (i ? "," : "") + std::string(R"({"at": )") + std::to_string(2 - at) + R"(, "click": ")" + target + "\"}";
        expected[2 - at].push_back(target);
    }
    auto s = InputScript::parse(text + "]", "in.json");
    std::vector<std::string> order;
    for (const InputEvent& e : s.events()) order.push_back(e.target);
    std::vector<std::string> all;
    // expected is indexed by time and each group was filled in file order, so joining the groups
    // gives the stable order.
    for (const auto& group : expected) all.insert(all.end(), group.begin(), group.end());
    EXPECT_EQ(order, all);
}

TEST(InputScript, TakeDueHandsOutEachEventOnceWhenItsTimeComes) {
    auto s = InputScript::parse(R"([
        {"at": 0, "click": "/A"}, {"at": 0.5, "click": "/B"}, {"at": 0.5, "click": "/C"}, {"at": 3, "click": "/D"}
    ])", "in.json");
    // The target is enough to tell the events apart here, as each click has a path of its own.
    auto targets = [](const std::vector<InputEvent>& events) {
        std::vector<std::string> out;
        for (const InputEvent& e : events) out.push_back(e.target);
        return out;
    };
    EXPECT_EQ(targets(s.takeDue(0)), (std::vector<std::string>{"/A"})) << "an event at the time itself is due";
    EXPECT_TRUE(s.takeDue(0.49).empty());
    EXPECT_EQ(targets(s.takeDue(0.5)), (std::vector<std::string>{"/B", "/C"}));
    EXPECT_TRUE(s.takeDue(0.5).empty()) << "taken events are not handed out again";
    // A long jump in time still hands out what fell due on the way, here the event at 3.
    EXPECT_EQ(targets(s.takeDue(100)), (std::vector<std::string>{"/D"}));
    EXPECT_TRUE(s.takeDue(200).empty());
    EXPECT_EQ(s.events().size(), 4u) << "taking leaves the script's list whole";
}

TEST(InputScript, AnEmptyArrayIsAnEmptyScript) {
    auto s = InputScript::parse("[]", "in.json");
    EXPECT_TRUE(s.events().empty());
    EXPECT_TRUE(s.takeDue(1e9).empty());
}

// A script that must be refused. message is only a part of the expected error text, so a row can
// leave out the file name or the event number when another row already covers them.
struct BadScript {
    const char* text;
    const char* message;
};

class BadScripts : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadScripts, NameTheFileTheEventAndTheProblem) {
    try {
        // Has to throw an InputScriptError; an exception of another type is not caught below and
        // fails the test as well.
        InputScript::parse(GetParam().text, "in.json");
        FAIL() << "accepted " << GetParam().text;
    } catch (const InputScriptError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BadScripts, ::testing::Values(
    BadScript{"[\n{\"at\": 1,, }]", "in.json: not valid JSON at line 2, column 10: syntax error"},
    BadScript{"", "in.json: not valid JSON at line 1, column 1: "},
    BadScript{"[{\"at\": 1e400, \"click\": \"/A\"}]", "in.json: not valid JSON: number overflow"},
    BadScript{R"({"at": 1})", "in.json: an input script must be a JSON array"},
    BadScript{R"([{"at": 0, "click": "/A"}, 5])", "in.json: events[1]: an event must be a JSON object"},
    BadScript{R"([{"key": "Z", "down": true}])", "in.json: events[0]: needs \"at\""},
    BadScript{R"([{"at": "1", "key": "Z", "down": true}])", "events[0]: \"at\" must be a number"},
    BadScript{R"([{"at": -0.1, "key": "Z", "down": true}])", "events[0]: \"at\" must not be negative"},
    BadScript{R"([{"at": 0, "key": "Z", "down": true}, {"at": 1, "key": "Q1", "down": true}])",
              "in.json: events[1]: unknown key name \"Q1\""},
    BadScript{R"([{"at": 1, "key": 7, "down": true}])", "\"key\" must be a string"},
    BadScript{R"([{"at": 1, "key": "Z"}])", "a key event needs \"down\""},
    BadScript{R"([{"at": 1, "key": "Z", "down": 1}])", "\"down\" must be true or false"},
    BadScript{R"([{"at": 1, "jump": "/A"}])", "events[0]: unknown event kind \"jump\""},
    BadScript{R"([{"at": 1}])", "events[0]: has no event kind"},
    BadScript{R"([{"at": 1, "click": "/A", "press": "/A"}])", "has both \"click\" and \"press\""},
    BadScript{R"([{"at": 1, "click": "/A", "on": true}])", "unexpected field \"on\" in a click event"},
    BadScript{R"([{"at": 1, "key": "Z", "down": true, "arg": 1}])", "unexpected field \"arg\" in a key event"},
    BadScript{R"([{"at": 1, "click": "Canvas"}])", "\"click\" must be an object path starting with \"/\""},
    BadScript{R"([{"at": 1, "press": 3}])", "\"press\" must be a string"},
    BadScript{R"([{"at": 1, "toggle": "/T", "on": "yes"}])", "\"on\" must be true or false"},
    BadScript{R"([{"at": 1, "toggle": "/T"}])", "a toggle event needs \"on\""},
    BadScript{R"([{"at": 1, "slider": "/A", "value": "half"}])", "\"value\" must be a number"},
    BadScript{R"([{"at": 1, "slider": "/A", "value": 1e39}])", "\"value\" is out of range"},
    BadScript{R"([{"at": 1, "scroll": "/A"}])", "a scroll event needs \"to\""},
    BadScript{R"([{"at": 1, "call": "NoDot"}])", "\"call\" must be \"Type.Operation\", got \"NoDot\""},
    BadScript{R"([{"at": 1, "call": ".Op"}])", "\"call\" must be \"Type.Operation\""},
    BadScript{R"([{"at": 1, "call": "Type."}])", "\"call\" must be \"Type.Operation\""},
    BadScript{R"([{"at": 1, "call": "A.B.C"}])", "\"call\" must be \"Type.Operation\""},
    BadScript{R"([{"at": 1, "call": "A.B", "object": "Car"}])", "\"object\" must be an object path"},
    BadScript{R"([{"at": 1, "set": "Title", "component": "Text", "field": "text", "value": "x"}])",
              "\"set\" must be an object path starting with \"/\""},
    BadScript{R"([{"at": 1, "set": "/T", "field": "text", "value": "x"}])", "a set event needs \"component\""},
    BadScript{R"([{"at": 1, "set": "/T", "component": "Text", "value": "x"}])", "a set event needs \"field\""},
    BadScript{R"([{"at": 1, "set": "/T", "component": "Text", "field": "text"}])", "a set event needs \"value\""},
    BadScript{R"([{"at": 1, "set": "/T", "component": 3, "field": "text", "value": "x"}])", "\"component\" must be a string"},
    BadScript{R"([{"at": 1, "set": "/T", "component": "Text", "field": "", "value": "x"}])", "\"field\" must not be empty"},
    BadScript{R"([{"at": 1, "set": "/T", "component": "Text", "field": "text", "value": "x", "arg": 1}])",
              "unexpected field \"arg\" in a set event"},
    BadScript{R"([{"at": 1, "click": "/A", "value": 1}])", "unexpected field \"value\" in a click event"}));

// Gives each test a folder of its own under the system's temporary directory, named after the
// test, so that two tests of this fixture do not share files.
class InputScriptFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("freerun-input-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left behind; it is no error if the folder does
        // not exist.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is returned.
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    // Turns the outcome into a string: the error message, or "loaded" if the file was accepted. A
    // script that wrongly loads then shows up as a plain mismatch in the comparison.
    std::string loadError(const std::filesystem::path& path) {
        try {
            InputScript::load(path);
        } catch (const InputScriptError& e) {
            return e.what();
        }
        return "loaded";
    }

    std::filesystem::path dir;
};

TEST_F(InputScriptFile, LoadsAFile) {
    auto s = InputScript::load(write("input.json", R"([{"at": 0.1, "key": "Z", "down": true}])"));
    ASSERT_EQ(s.events().size(), 1u);
    EXPECT_EQ(s.events()[0].target, "Z");
}

TEST_F(InputScriptFile, ErrorsNameTheFileAsGiven) {
    auto bad = write("input.json", R"([{"at": 0, "key": "Z", "down": true}, {"at": 1, "key": "Q1", "down": true}])");
    // The path appears in full, just as it was passed to load, in the place where parse puts the
    // name it is given.
    EXPECT_EQ(loadError(bad), bad.string() + ": events[1]: unknown key name \"Q1\"");
    EXPECT_EQ(loadError(dir / "missing.json"), (dir / "missing.json").string() + ": cannot read file");
    EXPECT_EQ(loadError(dir), dir.string() + ": cannot read file") << "a folder is not a script";
}

}  // namespace
}  // namespace freerun
