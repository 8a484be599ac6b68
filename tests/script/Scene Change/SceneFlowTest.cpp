/*
 * Checks how the player gets from one scene to another: by immediate jumps, through loading
 * screens with a progress bar, and from a title written as scene data. GameScenes puts small scene
 * files into a temp folder, and start() builds an engine on them, so it has to be called before
 * objects are added. loadingScreen() adds a screen whose bar reports to SliderWatch. Because
 * background loads advance in lockstep with frames, the tests can name the exact frame of a change
 * and the exact values the bar takes.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/scenes/SceneError.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "script/Scene Change/JumpScene.h"
#include "script/Scene Change/LoadRun.h"
#include "script/Scene Change/LoadSelect.h"
#include "script/Scene Change/LoadSelect2.h"
#include "script/Scene Change/LoadTitle.h"
#include "script/Scene Change/SelectSceneChange.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

namespace fs = std::filesystem;

/// Writes down every value a slider is set to, across scene changes.
class SliderWatch final : public Behaviour<SliderWatch> {
public:
    // Registers Seen under the name that loadingScreen() binds to the bar; the table is static and
    // built on the first call.
    static const FieldTable& fields() {
        static const FieldTable table =
            FieldTable::of<SliderWatch>("SliderWatch", [](auto& t) { t.op("Seen", &SliderWatch::Seen); });
        return table;
    }
    // Static, so the values outlast the watch component, which goes away with its scene. They also
    // outlast a test, which is why SetUp clears them.
    static std::vector<float>& seen() {
        static std::vector<float> values;
        return values;
    }
    void Seen(float value) { seen().push_back(value); }
};

/// The game's scenes as one-object files in a temp folder, a build list naming `buildList`, and
/// an engine on it whose background loads run in lockstep.
class GameScenes : public ::testing::Test {
public:
    // Gives each test its own folder by process id and test name. A parameterised name holds a
    // slash, as in "Name/0", so the parent folders are created too. No engine is made yet, because
    // a test may first rewrite a scene file or choose another build list.
    void SetUp() override {
        root = fs::temp_directory_path() / ("freerun-flow-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        for (const char* name : {"Title", "Select", "FreeRun", "FreeRun6", "FreeRunAI"})
            write(name, R"({"objects": [{"name": "Marker"}]})");
        SliderWatch::seen().clear();
    }
    // Destroys the engine first, so nothing is still using the scene files when they are deleted.
    void TearDown() override {
        t.reset();
        fs::remove_all(root);
    }
    // Replaces the scene's file if it exists. The temporary stream closes at the end of the
    // statement, so the text is complete on disk before a load can read it.
    void write(const std::string& scene, const std::string& text) {
        std::ofstream(root / "scenes" / (scene + ".json")) << text;
    }
    // Can be called again within a test: the new engine takes the place of the old one, along with
    // the scene and the objects added to it. Boot stands in the default list without a file, so it
    // can be listed but not loaded.
    void start(std::vector<std::string> buildList = {"Boot", "Title", "Select", "FreeRun6", "FreeRun", "FreeRunAI"}) {
        Project project;
        project.scenes = std::move(buildList);
        t = std::make_unique<TestEngine>(root.string(), project);
        engine().scenes().setLockstep(true);
    }
    Engine& engine() { return *t->engine; }
    std::string sceneName() { return engine().activeScene() ? engine().activeScene()->name() : "(none)"; }

    /// A loading screen of type L in the open scene, its panel hidden and its bar at 0.5, watched.
    template <class L>
    L& loadingScreen() {
        auto& screen = TestEngine::add<L>(t->object("Loader"));
        GameObject& panel = t->object("LoadingPanel");
        panel.setActive(false);
        auto& bar = TestEngine::add<Slider>(t->object("Bar"));
        // Set directly and before the watch is bound, so it leaves no entry. The loads here never
        // report 0.5, so finding it later means the bar was not touched.
        bar.value = 0.5f;
        auto& watch = TestEngine::add<SliderWatch>(t->object("Watch"));
        bar.onValueChanged.bind({&watch, "Seen", std::nullopt});
        screen._loadingUI = &panel;
        screen._slider = &bar;
        return screen;
    }

    fs::path root;
    std::unique_ptr<TestEngine> t;
};

// Gives every component type the same function signature, so the jump table can hold the right way
// to add each one.
template <class C>
Component& addTo(GameObject& o) {
    return TestEngine::add<C>(o);
}

struct Jump {
    const char* operation;
    Component& (*add)(GameObject&);
    const char* scene;
};

TEST_F(GameScenes, ImmediateChangesOpenTheirSceneAtTheNextFrameBoundary) {
    const Jump jumps[] = {
        {"Run", addTo<JumpScene>, "FreeRun6"},
        {"Select", addTo<JumpScene>, "Select"},
        {"Title", addTo<JumpScene>, "Title"},
        {"OnClickStartButton", addTo<SelectSceneChange>, "FreeRun"},
    };
    for (const Jump& jump : jumps) {
        // A new engine for each row, so that every jump starts from the scene named "Test" and not
        // from where the last one ended.
        start();
        Component& c = jump.add(t->object("Buttons"));
        const OperationInfo* op = c.table().operation(jump.operation);
        ASSERT_NE(op, nullptr) << jump.operation;
        op->call(c, 0);
        // The call itself may only request the change; the old scene is still open until the next
        // frame.
        EXPECT_EQ(sceneName(), "Test") << jump.operation;
        t->frames(1);
        EXPECT_EQ(sceneName(), jump.scene) << jump.operation;
    }
}

struct LoadingCase {
    const char* type;
    SceneLoadingScreen& (*make)(GameScenes&);
    const char* target;
};

std::ostream& operator<<(std::ostream& out, const LoadingCase& c) { return out << c.type; }

// Returns the screen as its base type, which lets the three instantiations share the pointer type
// in LoadingCase.
template <class L>
SceneLoadingScreen& screenIn(GameScenes& scenes) {
    return scenes.loadingScreen<L>();
}

// Takes the parameter through WithParamInterface because GameScenes already derives from Test;
// TestWithParam would bring in a second Test base.
class LoadingScreens : public GameScenes, public ::testing::WithParamInterface<LoadingCase> {};

// The bar follows the load once a frame, from the request on, and never shows the full value:
// the new scene replaces it at the fourth frame boundary.
TEST_P(LoadingScreens, ShowThePanelAndMoveTheBarUntilTheTargetOpens) {
    start();
    SceneLoadingScreen& screen = GetParam().make(*this);
    EXPECT_EQ(screen.table().typeName(), GetParam().type);
    const OperationInfo* op = screen.table().operation("LoadNextScene");
    ASSERT_NE(op, nullptr);
    op->call(screen, 0);
    EXPECT_TRUE(screen._loadingUI->activeSelf());
    EXPECT_EQ(SliderWatch::seen(), (std::vector<float>{0})) << "the first look comes inside the call";
    // The call records 0 and these frames record 0.3, 0.6 and 0.9, one look each. The fourth frame
    // opens the target instead of adding a value.
    t->frames(3);
    EXPECT_EQ(sceneName(), "Test");
    t->frames(1);
    EXPECT_EQ(sceneName(), GetParam().target);
    // Further frames in the new scene show that nothing goes on moving the old bar.
    t->frames(2);
    EXPECT_EQ(SliderWatch::seen(), (std::vector<float>{0, 0.3f, 0.6f, 0.9f}));
}

INSTANTIATE_TEST_SUITE_P(Targets, LoadingScreens, ::testing::Values(
    LoadingCase{"LoadRun", screenIn<LoadRun>, "FreeRun6"},
    LoadingCase{"LoadSelect", screenIn<LoadSelect>, "Select"},
    LoadingCase{"LoadTitle", screenIn<LoadTitle>, "Title"}));

TEST_F(GameScenes, ALoadDoneAtTheFirstLookNeverTouchesTheBar) {
    // FreeRun6 is left out of the build list, so LoadRun's load has already failed when the
    // routine first looks at it.
    start({"Title", "Select"});
    auto& screen = loadingScreen<LoadRun>();
    screen.LoadNextScene();
    EXPECT_FLOAT_EQ(screen._slider->value, 0.5f);
    EXPECT_TRUE(screen._loadingUI->activeSelf()) << "the routine does not hide the panel";
    t->frames(3);
    EXPECT_TRUE(SliderWatch::seen().empty());
    EXPECT_EQ(sceneName(), "Title") << "the loader takes the player from the failed load to the first scene";
}

TEST_F(GameScenes, AfterAFailedLoadReportsDoneTheBarIsLeftAlone) {
    // The scene is in the build list, but it names a component type the engine does not know, so
    // this load starts and fails later than one for an unlisted scene.
    write("FreeRun6", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    start();
    auto& screen = loadingScreen<LoadRun>();
    screen.LoadNextScene();
    t->frames(1);
    // Moves the bar by hand once the load has failed. A routine still running would overwrite 0.7
    // during the next three frames; instead the watch holds the 0 of the first look and this 0.7.
    screen._slider->setValue(0.7f);
    t->frames(3);
    EXPECT_FLOAT_EQ(screen._slider->value, 0.7f) << "the routine ended when the load reported done";
    EXPECT_EQ(SliderWatch::seen(), (std::vector<float>{0, 0.7f}));
    EXPECT_EQ(sceneName(), "Test");
}

TEST_F(GameScenes, ThePausedTimeScaleNeitherSlowsTheLoadNorIsReset) {
    start();
    engine().time().setTimeScale(0);
    loadingScreen<LoadRun>().LoadNextScene();
    // Four frames, the same number as with time running, so the load does not depend on the time
    // scale.
    t->frames(4);
    EXPECT_EQ(sceneName(), "FreeRun6");
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 0);
}

TEST_F(GameScenes, BackToSelectClosesTheRunSceneAndLoadsSelectWhereverItRuns) {
    start();
    // Makes a scene with the run scene's name the open one, so the close request has something to
    // act on and the loading screen is added to it.
    engine().openScene(std::make_unique<Scene>("FreeRun6", 3));
    loadingScreen<LoadSelect2>().LoadNextScene();
    t->frames(1);
    EXPECT_EQ(sceneName(), "FreeRun6") << "the run scene waits for Select to replace it";
    t->frames(3);
    EXPECT_EQ(sceneName(), "Select");
    EXPECT_EQ(SliderWatch::seen(), (std::vector<float>{0, 0.3f, 0.6f, 0.9f}));

    // The second half starts from "Test", where no FreeRun6 is open. The close request then only
    // logs a line, and the load of Select goes on with the same bar values.
    SliderWatch::seen().clear();
    start();
    loadingScreen<LoadSelect2>().LoadNextScene();
    t->frames(1);
    EXPECT_EQ(engine().log().lines().back(), "cannot close scene \"FreeRun6\": it is not open");
    t->frames(3);
    EXPECT_EQ(sceneName(), "Select");
    EXPECT_EQ(SliderWatch::seen(), (std::vector<float>{0, 0.3f, 0.6f, 0.9f}));
}

// The title as a scene file gives it: the start button's click bound to the loading screen.
constexpr const char* authoredTitle = R"({"objects": [
    {"name": "Loader", "components": [{"type": "LoadSelect",
        "fields": {"_loadingUI": "/Panel", "_slider": "/Panel/Bar"}}]},
    {"name": "Panel", "active": false, "children": [{"name": "Bar", "components": [{"type": "Slider"}]}]},
    {"name": "Start", "components": [{"type": "Button", "fields": {"onClick": [
        {"object": "/Loader", "component": "LoadSelect", "operation": "LoadNextScene"}]}}]}
]})";

TEST_F(GameScenes, AnAuthoredStartButtonTakesTheTitleToSelectAndAnUnsetBarIsRefused) {
    write("Title", authoredTitle);
    start();
    // The scene file refers to these components by type name, so they must be registered before
    // the title is opened.
    t->registry.add<LoadSelect>();
    t->registry.add<Slider>();
    t->registry.add<Button>();
    engine().scenes().openNow("Title");
    // Releases the authored button without a press before it. The panel shown next proves that the
    // binding from the file reached the loader.
    engine().find("/Start")->getComponent<Button>()->release(true);
    EXPECT_TRUE(engine().find("/Panel")->activeSelf());
    t->frames(4);
    EXPECT_EQ(sceneName(), "Select");

    std::string unsetBar = authoredTitle;
    // Includes the leading comma, so the JSON stays valid once the text is cut out. It must match
    // the authored title character for character: if it were not found, erase would throw.
    const std::string bar = R"(, "_slider": "/Panel/Bar")";
    unsetBar.erase(unsetBar.find(bar), bar.size());
    write("Title", unsetBar);
    try {
        engine().scenes().openNow("Title");
        // Reached only if the title opens despite the missing field; the expected path is the
        // SceneError caught below.
        FAIL() << "a loading screen without its bar loaded";
    } catch (const SceneError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("field \"_slider\": is required and not set"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace freerun::test
