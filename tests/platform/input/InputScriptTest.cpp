#include <gtest/gtest.h>

#include "platform/input/InputScript.h"

namespace freerun {
namespace {

TEST(InputScript, ReadsEveryKindInTimeOrder) {
    auto s = InputScript::parse(R"([
        {"at": 7, "call": "touchDRIVE2.AccelButtonDown", "object": "/NA1", "arg": 2},
        {"at": 0.5, "key": "Z", "down": true},
        {"at": 1, "press": "/Canvas/Accel"}, {"at": 2, "release": "/Canvas/Accel"},
        {"at": 3, "click": "/Canvas/Start"}, {"at": 4, "toggle": "/Canvas/CC", "on": false},
        {"at": 5, "slider": "/Canvas/BGM", "value": 0.5}, {"at": 6, "scroll": "/Canvas/CarList", "to": 115},
        {"at": 0.5, "key": "Z", "down": false}
    ])", "in.json");
    const auto& e = s.events();
    ASSERT_EQ(e.size(), 9u);
    EXPECT_EQ(e[0].kind, InputEventKind::Key);
    EXPECT_TRUE(e[0].flag);
    EXPECT_FALSE(e[1].flag) << "equal times keep file order";
    EXPECT_EQ(e[2].kind, InputEventKind::Press);
    EXPECT_EQ(e[5].kind, InputEventKind::Toggle);
    EXPECT_FALSE(e[5].flag);
    EXPECT_FLOAT_EQ(e[6].value, 0.5f);
    EXPECT_FLOAT_EQ(e[7].value, 115);
    EXPECT_EQ(e[8].target, "touchDRIVE2");
    EXPECT_EQ(e[8].operation, "AccelButtonDown");
    EXPECT_EQ(e[8].object, "/NA1");
    EXPECT_EQ(e[8].arg, 2.0f);

    EXPECT_EQ(s.takeDue(0.4).size(), 0u);
    EXPECT_EQ(s.takeDue(1).size(), 3u);
    EXPECT_EQ(s.takeDue(1).size(), 0u) << "an event is taken once";
}

struct BadScript {
    const char* text;
    const char* message;
};

class BadScripts : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadScripts, NameTheFileTheEventAndTheProblem) {
    try {
        InputScript::parse(GetParam().text, "in.json");
        FAIL() << "accepted " << GetParam().text;
    } catch (const InputScriptError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BadScripts, ::testing::Values(
    BadScript{"[\n{\"at\": 1,, }]", "in.json: not valid JSON at line 2, column 10"},
    BadScript{R"({"at": 1})", "in.json: an input script is a JSON array"},
    BadScript{R"([{"key": "Z", "down": true}])", "in.json: events[0]: needs \"at\""},
    BadScript{R"([{"at": -1, "key": "Z", "down": true}])", "events[0]: \"at\" must not be negative"},
    BadScript{R"([{"at": 0, "key": "Z", "down": true}, {"at": 1, "key": "Q1", "down": true}])", "events[1]: unknown key name \"Q1\""},
    BadScript{R"([{"at": 1, "key": "Z"}])", "a key event needs \"down\""},
    BadScript{R"([{"at": 1, "key": "Z", "down": 1}])", "\"down\" must be true or false"},
    BadScript{R"([{"at": 1, "jump": "/A"}])", "needs one of"},
    BadScript{R"([{"at": 1, "click": "/A", "press": "/A"}])", "an event is one kind"},
    BadScript{R"([{"at": 1, "click": "/A", "on": true}])", "unknown key \"on\" for a click event"},
    BadScript{R"([{"at": 1, "click": "Canvas"}])", "must be an object path"},
    BadScript{R"([{"at": 1, "slider": "/A", "value": "half"}])", "\"value\" must be a number"},
    BadScript{R"([{"at": 1, "call": "NoDot"}])", "\"call\" must be \"Type.Operation\""},
    BadScript{R"([{"at": 1, "call": "A.B", "arg": "x"}])", "\"arg\" must be a number"}));

TEST(InputScript, AMissingFileSaysSo) {
    EXPECT_THROW(InputScript::load("/nonexistent/in.json"), InputScriptError);
}

}  // namespace
}  // namespace freerun
