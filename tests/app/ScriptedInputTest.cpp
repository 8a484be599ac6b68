#include <gtest/gtest.h>

#include "app/ScriptedInput.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

/// The journal without the step and frame hooks every frame brings.
std::vector<std::string> calls() {
    std::vector<std::string> out;
    for (auto& line : Recorder::journal())
        if (!line.ends_with(":step") && !line.ends_with(":frame")) out.push_back(line);
    return out;
}

TEST(ScriptedInput, KeysAndCallsArriveInTheFrameThatStartsAtTheirTime) {
    TestEngine t;
    t.recorder("A");
    t.recorder("B");
    ScriptedInput input(*t.engine, t.registry, InputScript::parse(R"([
        {"at": 0, "key": "Z", "down": true},
        {"at": 0.04, "call": "Recorder.Ping"},
        {"at": 0.04, "call": "Recorder.Add", "object": "/B", "arg": 3}
    ])", "in.json"));
    t.engine->addSystem(input);
    t.frames(1);
    EXPECT_TRUE(t.engine->keyboard().held("Z"));
    Recorder::journal().clear();
    t.frames(1);
    EXPECT_TRUE(calls().empty()) << "the second frame starts at 0.02 s";
    t.frames(1);
    EXPECT_EQ(calls(), (std::vector<std::string>{"A:Ping", "B:Ping", "B:Add 3"}));
}

TEST(ScriptedInput, RefusesCallsThatNameNothing) {
    TestEngine t;
    EXPECT_THROW(ScriptedInput(*t.engine, t.registry, InputScript::parse(R"([{"at": 0, "call": "Recorder.Fly"}])", "in.json")),
                 ScriptedInputError);
    ScriptedInput input(*t.engine, t.registry,
                        InputScript::parse(R"([{"at": 0, "call": "Recorder.Ping", "object": "/Nobody"}])", "in.json"));
    t.engine->addSystem(input);
    EXPECT_THROW(t.frames(1), ScriptedInputError);
}

}  // namespace
}  // namespace freerun::test
