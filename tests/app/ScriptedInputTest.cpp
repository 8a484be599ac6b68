/*
 * Runs short JSON scripts through a ScriptedInput on a TestEngine and checks what reaches the
 * scene. A script is parsed, the ScriptedInput constructor checks it against the component
 * registry, addSystem hooks it into the engine, and frames of 0.02 s carry out its events as their
 * times come. Recorder components write what they receive to one shared journal, which calls()
 * filters for comparison. A ScriptedInputError comes either from the constructor or out of the
 * frame that meets the event.
 */
#include <gtest/gtest.h>

#include "app/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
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
    // The two events at 0.04 s keep their order in the script. Ping names no object and reaches
    // both Recorders, A before B, while Add names /B and leaves A alone.
    ScriptedInput input(*t.engine, t.registry, InputScript::parse(R"([
        {"at": 0, "key": "Z", "down": true},
        {"at": 0.04, "call": "Recorder.Ping"},
        {"at": 0.04, "call": "Recorder.Add", "object": "/B", "arg": 3}
    ])", "in.json"));
    t.engine->addSystem(input);
    t.frames(1);
    EXPECT_TRUE(t.engine->keyboard().held("Z"));
    // Drops the hooks logged while the objects were created and first run, so that the exact
    // comparisons below see only what the script causes.
    Recorder::journal().clear();
    t.frames(1);
    EXPECT_TRUE(calls().empty()) << "the second frame starts at 0.02 s";
    t.frames(1);
    EXPECT_EQ(calls(), (std::vector<std::string>{"A:Ping", "B:Ping", "B:Add 3"}));
}

TEST(ScriptedInput, RefusesCallsThatNameNothingOrGiveArgumentsThatDoNotSuit) {
    TestEngine t;
    // These scripts are wrong against the registry alone, so the constructor can refuse them
    // although the scene holds no Recorder.
    for (auto [script, problem] : {
             std::pair{R"([{"at": 0, "call": "Recorder.Fly"}])", "Recorder has no operation \"Fly\""},
             std::pair{R"([{"at": 0, "call": "Recorder.Ping", "arg": 1}])", "operation \"Ping\" takes no argument"},
             std::pair{R"([{"at": 0, "call": "Recorder.Add", "arg": "x"}])", "\"arg\": expected a number, got a string"},
         }) {
        try {
            ScriptedInput(*t.engine, t.registry, InputScript::parse(script, "in.json"));
            ADD_FAILURE() << script;
        } catch (const ScriptedInputError& e) {
            EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
        }
    }
    // The registry knows types, not objects, so a path to nothing passes construction and throws
    // only from the frame that carries out the event.
    ScriptedInput input(*t.engine, t.registry,
                        InputScript::parse(R"([{"at": 0, "call": "Recorder.Ping", "object": "/Nobody"}])", "in.json"));
    t.engine->addSystem(input);
    EXPECT_THROW(t.frames(1), ScriptedInputError);
}

TEST(ScriptedInput, EditsAFieldOfTheNamedObjectsComponentAndTellsIt) {
    TestEngine t;
    Recorder& a = t.recorder("A");
    Recorder& b = t.recorder("B");
    // One edit per frame, at 0.02 and 0.04 s, so the first frame changes nothing. The buddy field
    // refers to an object: its value is given as a scene path, which the edit resolves to A's
    // GameObject.
    ScriptedInput input(*t.engine, t.registry, InputScript::parse(R"([
        {"at": 0.02, "set": "/B", "component": "Recorder", "field": "seconds", "value": 2.5},
        {"at": 0.04, "set": "/B", "component": "Recorder", "field": "buddy", "value": "/A"}
    ])", "in.json"));
    t.engine->addSystem(input);
    t.frames(1);
    Recorder::journal().clear();
    t.frames(2);
    EXPECT_EQ(b.seconds, 2.5f);
    EXPECT_EQ(b.buddy.get(), &a.gameObject());
    EXPECT_EQ(a.seconds, 0) << "only the named object";
    EXPECT_EQ(calls(), (std::vector<std::string>{"B:changed seconds", "B:changed buddy"}));
}

struct BadEdit {
    // The members of the JSON event without its braces and time, which the test adds.
    const char* event;
    bool refusedAtOnce;  // by the registry check, before any frame
    const char* message;
};

TEST(ScriptedInput, RefusesEditsThatNameNothingOrDoNotFit) {
    for (const BadEdit& e : {
             BadEdit{R"("set": "/A", "component": "Nothing", "field": "seconds", "value": 1)", true,
                     "no component type \"Nothing\""},
             BadEdit{R"("set": "/A", "component": "Recorder", "field": "speed", "value": 1)", true,
                     "Recorder has no editor-set field \"speed\""},
             BadEdit{R"("set": "/A", "component": "Recorder", "field": "total", "value": 1)", true,
                     "Recorder has no editor-set field \"total\""},
             BadEdit{R"("set": "/Nobody", "component": "Recorder", "field": "seconds", "value": 1)", false,
                     "no object at \"/Nobody\""},
             BadEdit{R"("set": "/A/Child", "component": "Recorder", "field": "seconds", "value": 1)", false,
                     "\"/A/Child\" has no Recorder"},
             BadEdit{R"("set": "/A", "component": "Recorder", "field": "seconds", "value": "soon")", false,
                     "Recorder.seconds of \"/A\": expected a number, got a string"},
         }) {
        TestEngine t;
        // Child hangs under A without a Recorder, so /A/Child exists and still lacks the
        // component.
        t.object("Child", {}, &t.recorder("A").gameObject());
        std::string script = std::string(R"([{"at": 0, )") + e.event + "}]";
        try {
            ScriptedInput input(*t.engine, t.registry, InputScript::parse(script, "in.json"));
            // Reached only if the constructor took the script, so a case marked as refused at once
            // fails here.
            EXPECT_FALSE(e.refusedAtOnce) << e.event;
            t.engine->addSystem(input);
            t.frames(1);
            ADD_FAILURE() << "carried out " << e.event;
        } catch (const ScriptedInputError& error) {
            EXPECT_NE(std::string(error.what()).find(e.message), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("input event at 0.0"), std::string::npos) << error.what();
        }
    }
}

TEST(ScriptedInput, FlipsTogglesWhichTellTheirListenersOnlyOfAChange) {
    TestEngine t;
    Recorder& listener = t.recorder("Listener");
    auto object = std::make_unique<GameObject>(*t.engine, "Cruise");
    auto& toggle = static_cast<Toggle&>(object->addComponent(std::make_unique<Toggle>()));
    // With no fixed argument, Add gets the toggle's new state as a number: 0 for off, 1 for on.
    toggle.onValueChanged.bind({&listener, "Add", std::nullopt});
    t.engine->activeScene()->addRoot(std::move(object));
    // The toggle starts on, so the first event is a change and calls Add 0. The second repeats off
    // and calls nothing; the third turns it on and calls Add 1.
    ScriptedInput input(*t.engine, t.registry, InputScript::parse(R"([
        {"at": 0, "toggle": "/Cruise", "on": false},
        {"at": 0.02, "toggle": "/Cruise", "on": false},
        {"at": 0.04, "toggle": "/Cruise", "on": true},
        {"at": 0.06, "toggle": "/Listener", "on": true}
    ])", "in.json"));
    t.engine->addSystem(input);
    t.frames(1);
    EXPECT_FALSE(toggle.isOn);
    t.frames(2);
    EXPECT_TRUE(toggle.isOn);
    // UI events come in the frame's input phase, before the start hooks.
    EXPECT_EQ(calls(), (std::vector<std::string>{"Listener:created", "Listener:enabled", "Listener:Add 0",
                                                 "Listener:start", "Listener:Add 1"}));
    EXPECT_THROW(t.frames(1), ScriptedInputError) << "no toggle on /Listener";
}

TEST(ScriptedInput, PressesReleasesClicksAndSlidesReachTheirWidgets) {
    TestEngine t;
    Recorder& listener = t.recorder("Listener");
    auto make = [&](const char* name) -> GameObject& {
        return t.engine->activeScene()->addRoot(std::make_unique<GameObject>(*t.engine, name));
    };
    GameObject& accel = make("Accel");
    auto& button = static_cast<Button&>(accel.addComponent(std::make_unique<Button>()));
    // Three different fixed arguments tell the button's events apart in the journal.
    button.onPress.bind({&listener, "Add", 1.0f});
    button.onRelease.bind({&listener, "Add", 2.0f});
    button.onClick.bind({&listener, "Add", 3.0f});
    GameObject& volume = make("Volume");
    auto& slider = static_cast<Slider&>(volume.addComponent(std::make_unique<Slider>()));
    slider.onValueChanged.bind({&listener, "Add", std::nullopt});
    ScriptedInput input(*t.engine, t.registry, InputScript::parse(R"([
        {"at": 0, "press": "/Accel"},
        {"at": 0.02, "release": "/Accel"},
        {"at": 0.04, "slider": "/Volume", "value": 0.5},
        {"at": 0.06, "click": "/Listener"}
    ])", "in.json"));
    t.engine->addSystem(input);
    t.frames(3);
    EXPECT_FLOAT_EQ(slider.value, 0.5f);
    std::vector<std::string> adds;
    for (auto& line : calls())
        if (line.starts_with("Listener:Add")) adds.push_back(line);
    // The release gives Add 2 and then Add 3, since letting go of a pressed button also counts as
    // a click. The slider's line reads Add 0 although its value is 0.5, so the value is checked on
    // the slider itself.
    EXPECT_EQ(adds, (std::vector<std::string>{"Listener:Add 1", "Listener:Add 2", "Listener:Add 3", "Listener:Add 0"}));
    EXPECT_THROW(t.frames(1), ScriptedInputError) << "no widget on /Listener";
}

}  // namespace
}  // namespace freerun::test
