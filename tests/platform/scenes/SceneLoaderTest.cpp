/*
 * Runs the engine's scene loading against real JSON files: a test opens, closes or copies content
 * by name, steps the engine with frame() where the change waits for a frame boundary, then looks
 * at the objects, errors and log lines that result. openNow switches within the call and throws
 * SceneError, while load and loadAsync switch at later frames and report failures through the log,
 * the returned operation or takeFailure. Many tests rewrite a file between two calls, so the order
 * of write and open is part of what they check. What the components did is read from Recorder's
 * journal, which is shared by all Recorders and so cleared just before the step being watched.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/scenes/SceneError.h"
#include "platform/scenes/SceneLoader.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

namespace fs = std::filesystem;

/// A content folder of its own in a temp folder, with a two-scene build list.
class ContentFolder : public ::testing::Test {
protected:
    // The process id keeps two runs on one machine apart and the test name keeps tests of one run
    // apart. The name of a parameterised test holds a slash, as in "…Stays/case0", so root may be
    // a folder inside a folder; create_directories makes the whole chain.
    void SetUp() override {
        root = fs::temp_directory_path() / ("freerun-scenes-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by a run that died may already stand here
        // with rewritten scenes in it.
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "templates");
        // The order matters: load(2) means "Third", load(3) is one past the end, and "First" is
        // where a failed load ends up when the way back is broken.
        project.scenes = {"First", "Second", "Third"};
        // A layer's number is its place in this list counted from 0, so "NoRender" is 2.
        project.layers = {"Default", "Ignore Raycast", "NoRender"};
        write("scenes/First.json", R"({"objects": [{"name": "One", "components": [{"type": "Recorder", "fields": {"label": "One"}}]}]})");
        // Covers the ways a field can point elsewhere: "buddy" at an object, "partner" at a
        // component of an object, "poked" at operations to call. /Other stands later in the file
        // than /Car, which refers to it, so references forward in the file are covered too.
        write("scenes/Second.json", R"({"objects": [
            {"name": "Car", "tag": "Player", "layer": "NoRender", "position": [1, 2, 3], "rotation": [0, 90, 0],
             "components": [{"type": "Recorder", "fields": {"label": "Car", "count": 3, "flag": true,
                 "where": [4, 5, 6], "numbers": [1, 2.5], "buddy": "/Car/Wheel", "partner": "/Other",
                 "poked": [{"object": "/Other", "component": "Recorder", "operation": "Add", "arg": 7},
                           {"object": "/Other", "component": "Recorder", "operation": "Ping"}]}}],
             "children": [{"name": "Wheel", "active": false, "position": [0, 0, 1]}]},
            {"name": "Other", "components": [{"type": "Recorder", "enabled": false, "fields": {"label": "Other"}}]}
        ]})");
        write("scenes/Third.json", R"({"objects": [{"name": "Three", "components": [{"type": "Recorder", "fields": {"label": "Three"}}]}]})");
        // The inner reference is written from the template's own root, /Cone, and has to lead to
        // the Tip of whichever copy holds it.
        write("templates/Cone.json", R"({"name": "Cone", "components": [{"type": "Recorder", "fields": {"label": "Cone", "buddy": "/Cone/Tip"}}],
            "children": [{"name": "Tip"}]})");
        // The engine comes last, once the folder and the project are filled in. A test that wants
        // other content rewrites the files after this.
        t = std::make_unique<TestEngine>(root.string(), project);
    }
    void TearDown() override {
        // The engine goes before the folder it was given, so it never outlives its content.
        t.reset();
        fs::remove_all(root);
    }
    // The stream is a temporary, closed at the end of the statement, so the next line can already
    // load the file. An existing file is replaced whole, which is how tests damage a scene. The
    // subfolder must exist, as a stream creates none.
    void write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }
    Engine& engine() { return *t->engine; }

    fs::path root;
    Project project;
    std::unique_ptr<TestEngine> t;
};

TEST_F(ContentFolder, ASceneComesWithItsPosesFieldsReferencesAndBindings) {
    engine().scenes().openNow("Second");
    GameObject* car = engine().find("/Car");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->tag(), "Player");
    EXPECT_EQ(car->layer(), 2);
    EXPECT_FLOAT_EQ(car->transform().position().y, 2);
    GameObject* wheel = engine().find("/Car/Wheel");
    ASSERT_NE(wheel, nullptr);
    EXPECT_FALSE(wheel->activeSelf());
    // Car stands at x = 1 and is turned 90 degrees about y, which carries its +z to +x. Wheel's
    // offset (0, 0, 1) therefore lands one unit further along x: 1 + 1 = 2. The turn leaves a
    // rounding error, hence the tolerance.
    EXPECT_NEAR(wheel->transform().position().x, 2, 1e-5) << "a child's pose is relative to its parent";

    auto* r = car->getComponent<Recorder>();
    EXPECT_EQ(r->count, 3);
    EXPECT_TRUE(r->flag);
    EXPECT_EQ(r->where, (Vec3{4, 5, 6}));
    EXPECT_EQ(r->numbers, (std::vector<float>{1, 2.5f}));
    EXPECT_EQ(r->buddy.get(), wheel);
    // The file gives only the path "/Other" for partner; the field must end up holding the
    // Recorder found there, not the object.
    auto* other = engine().find("/Other")->getComponent<Recorder>();
    EXPECT_EQ(r->partner.get(), other);
    EXPECT_FALSE(other->enabled());

    // Drops what opening the scene wrote, so that only the effects of Poke are compared.
    Recorder::journal().clear();
    r->Poke();
    // The bindings run in the order of the file, and the 7 given as "arg" reaches Add, whose sum
    // is checked below.
    EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"Other:Add 7", "Other:Ping"}));
    EXPECT_FLOAT_EQ(other->total, 7);
}

// One broken file: text becomes the whole of Second.json, and message need only occur somewhere in
// the error. The rows leave out the file's path, which differs from run to run and is checked
// separately.
struct BrokenScene {
    const char* what;
    std::string text;
    const char* message;
};

/// "0,0,…": a list of `count` numbers.
std::string zeros(int count) {
    // The first zero needs no comma, so the loop adds only count - 1 more: zeros(3) gives "0,0,0".
    // A count of 0 would still give one zero.
    std::string list = "0";
    for (int i = 1; i < count; ++i) list += ",0";
    return list;
}

// Every row gets ContentFolder's fresh folder and engine, so one broken file can't reach the next
// row.
class BrokenScenes : public ContentFolder, public ::testing::WithParamInterface<BrokenScene> {};

TEST_P(BrokenScenes, AreRefusedWithFilePlaceAndProblemAndTheOpenSceneStays) {
    // An intact scene has to be open first, or there would be nothing for the refused one to leave
    // in place.
    engine().scenes().openNow("First");
    write("scenes/Second.json", GetParam().text);
    try {
        engine().scenes().openNow("Second");
        // Reached only if openNow returned. An exception of another type isn't caught here and
        // fails the test as well.
        FAIL() << "loaded a broken scene";
    } catch (const SceneError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find((root / "scenes/Second.json").string()), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
    }
    EXPECT_EQ(engine().activeScene()->name(), "First");
    // Looks for an object as well as the scene's name, since a scene emptied halfway through a
    // load could still carry its name.
    EXPECT_NE(engine().find("/One"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenScenes, ::testing::Values(
    BrokenScene{"syntax", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}", "syntax error at line 2, column 16"},
    BrokenScene{"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                "/A, component Nope: unknown component \"Nope\""},
    BrokenScene{"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"colour": 1}}]}]})",
                "/A, component Recorder: unknown field \"colour\""},
    BrokenScene{"state is not set from scenes", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"total": 1}}]}]})",
                "field \"total\" is not set from scenes"},
    BrokenScene{"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"count": "three"}}]}]})",
                "/A, component Recorder, field \"count\": expected an integer, got a string"},
    BrokenScene{"a fraction for an integer", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"count": 1.5}}]}]})",
                "field \"count\": expected an integer, got a number"},
    BrokenScene{"missing object", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"buddy": "/Nowhere"}}]}]})",
                "field \"buddy\": no object at path \"/Nowhere\""},
    BrokenScene{"missing component", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"partner": "/B"}}]}, {"name": "B"}]})",
                "field \"partner\": object \"/B\" has no Recorder component"},
    BrokenScene{"binding to a missing operation", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"poked": [{"object": "/A", "component": "Recorder", "operation": "Fly"}]}}]}]})",
                "binding 0: Recorder has no operation \"Fly\""},
    BrokenScene{"an argument for an operation without one", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"poked": [{"object": "/A", "component": "Recorder", "operation": "Ping", "arg": 1}]}}]}]})",
                "field \"poked\": binding 0: Recorder operation \"Ping\" takes no argument"},
    BrokenScene{"an argument that is not a number", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"poked": [{"object": "/A", "component": "Recorder", "operation": "Add", "arg": "two"}]}}]}]})",
                "field \"poked\": binding 0: \"arg\": expected a number, got a string"},
    BrokenScene{"unknown layer", R"({"objects": [{"name": "A", "layer": "Sky"}]})", "/A: unknown layer \"Sky\""},
    BrokenScene{"unknown key in an object", R"({"objects": [{"name": "A", "colour": 1}]})", "/A: unknown key \"colour\""},
    BrokenScene{"nameless child", R"({"objects": [{"name": "A", "children": [{}]}]})", "/A, children[0]: an object needs a \"name\" string"},
    BrokenScene{"bad vector", R"({"objects": [{"name": "A", "position": [1, 2]}]})", "/A: \"position\" must be an array of 3 numbers"},
    BrokenScene{"a number out of range", R"({"objects": [{"name": "A", "position": [0, 0, 1e999]}]})", "number overflow parsing '1e999'"},
    BrokenScene{"a position beyond the world", R"({"objects": [{"name": "A", "position": [0, 0, -1e6]}]})",
                "/A: \"position\" must lie within ±100000, got -1e+06"},
    BrokenScene{"a number no field takes", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"seconds": 1e300}}]}]})",
                "field \"seconds\": number 1e+300 is beyond ±1e+06, more than any field takes"},
    BrokenScene{"a list longer than any field's",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"numbers": [)" +
                    zeros(100'001) + "]}}]}]}",
                "field \"numbers\": lists 100001 items, more than the 100000 a field may hold"}
), [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ContentFolder, LoadsByNameAndByPositionAtTheNextFrameBoundary) {
    engine().scenes().openNow("First");
    // The result only says that the request was taken; the file is opened at the frame below.
    EXPECT_TRUE(engine().scenes().load("Second"));
    EXPECT_EQ(engine().activeScene()->name(), "First") << "the switch waits for the frame boundary";
    engine().frame(0.02);
    EXPECT_EQ(engine().activeScene()->name(), "Second");
    // Positions in the build list count from 0, so this is "Third".
    EXPECT_TRUE(engine().scenes().load(2));
    engine().frame(0.02);
    EXPECT_EQ(engine().activeScene()->name(), "Third");
    EXPECT_EQ(engine().find("/Car"), nullptr) << "a load replaces every open scene";

    // An unknown name and the position just past the last are turned down by the return value, and
    // the frame that follows must have nothing to carry out.
    EXPECT_FALSE(engine().scenes().load("Nowhere"));
    EXPECT_FALSE(engine().scenes().load(3));
    engine().frame(0.02);
    EXPECT_EQ(engine().activeScene()->name(), "Third");
}

TEST_F(ContentFolder, ABrokenSceneLoadedAtOnceIsLoggedAndChangesNothing) {
    engine().scenes().openNow("First");
    // A lone opening brace is JSON that ends too early, so the name is known and only reading the
    // file can fail.
    write("scenes/Second.json", "{");
    engine().scenes().load("Second");
    engine().frame(0.02);
    EXPECT_EQ(engine().activeScene()->name(), "First");
    // frame() doesn't throw for the broken file. The error must be the last line logged, so
    // nothing may be logged after it within that frame.
    EXPECT_NE(engine().log().lines().back().find("syntax error"), std::string::npos);
}

TEST_F(ContentFolder, PreparedScenesRunNoHooksAndAFileWrittenSinceIsReadAnew) {
    engine().scenes().openNow("First");
    Recorder::journal().clear();
    // Starts work that goes on after the call returns, which is why the loop below has to ask
    // whether it has finished.
    engine().scenes().prepareContent();
    // Waits at most 1000 times 10 ms, about ten seconds, and stops as soon as the work is done.
    // The assertion after it tells a finished preparation from one that ran out of time.
    for (int i = 0; i < 1000 && engine().scenes().preparingContent(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(engine().scenes().preparingContent());
    EXPECT_TRUE(Recorder::journal().empty()) << "built and thrown away, never opened";

    // "Third" was prepared with the label "Three". Getting that label back after this write would
    // mean the prepared copy was used although the file had changed.
    write("scenes/Third.json", R"({"objects": [{"name": "Three", "components": [{"type": "Recorder", "fields": {"label": "Changed"}}]}]})");
    engine().scenes().load("Third");
    engine().frame(0.02);
    ASSERT_NE(engine().find("/Three"), nullptr);
    EXPECT_EQ(engine().find("/Three")->getComponent<Recorder>()->label, "Changed");
}

TEST_F(ContentFolder, BackgroundLoadsReportProgressThenOpenTheScene) {
    engine().scenes().openNow("First");
    // The exact progress values below depend on this mode, in which one frame moves the load on by
    // one step.
    engine().scenes().setLockstep(true);
    auto op = engine().scenes().loadAsync("Second");
    // The first value is taken before any frame. Four frames then give 0.3, 0.6, 0.9 and 1, so the
    // list ends up with five entries.
    std::vector<float> progress{op->progress()};
    while (!op->isDone()) {
        engine().frame(0.02);
        progress.push_back(op->progress());
        // Ends the test when a load doesn't finish: the list reaches ten entries after nine
        // frames.
        ASSERT_LT(progress.size(), 10u);
    }
    EXPECT_EQ(progress, (std::vector<float>{0, 0.3f, 0.6f, 0.9f, 1}));
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(engine().activeScene()->name(), "Second");

    // A name outside the build list still gives an operation to ask, not a null one, and it is
    // over without a frame.
    auto unknown = engine().scenes().loadAsync("Nowhere");
    EXPECT_TRUE(unknown->isDone());
    EXPECT_TRUE(unknown->failed());
}

// A failed background load used to leave the player on its loading panel, or on nothing once the
// scene it came from had been asked to close.
TEST_F(ContentFolder, ABrokenBackgroundLoadSaysWhatFailedAndGoesBackToTheSceneItCameFrom) {
    engine().scenes().openNow("First");
    // The panel isn't in First.json, so it exists only as long as this opening of the scene. If it
    // is gone later, the scene was read anew and not merely kept.
    engine().createObject("LoadingPanel");
    write("scenes/Second.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    engine().scenes().setLockstep(true);
    // The close is asked for before the load, so it is pending when the load fails and could take
    // away the scene the player returns to.
    auto close = engine().scenes().closeAsync("First");
    auto op = engine().scenes().loadAsync("Second");
    engine().frame(0.02);
    EXPECT_TRUE(op->isDone()) << "a load that failed in its first part ends at the next frame boundary";
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(close->isDone());
    auto failure = engine().scenes().takeFailure();
    ASSERT_TRUE(failure);
    // The message goes from the outside in: the scene asked for, its file, the object and
    // component in it, then the problem.
    EXPECT_NE(failure->find("cannot open scene \"Second\": " + (root / "scenes/Second.json").string() +
                            ": /A, component Nope: unknown component \"Nope\""),
              std::string::npos)
        << *failure;
    EXPECT_FALSE(engine().scenes().takeFailure()) << "a failure is told once";
    ASSERT_NE(engine().activeScene(), nullptr);
    EXPECT_EQ(engine().activeScene()->name(), "First");
    EXPECT_EQ(engine().find("/LoadingPanel"), nullptr) << "the scene is opened afresh, without its loading panel";
    // A close still pending would be carried out in this frame and leave no scene open.
    engine().frame(0.02);
    EXPECT_EQ(engine().activeScene()->name(), "First") << "the close that waited for the load went with it";
}

TEST_F(ContentFolder, WhereTheWayBackIsBrokenTooTheBuildListsFirstSceneOpens) {
    engine().scenes().openNow("Third");
    // "Third" is already open, so breaking its file does no harm until something tries to open it
    // again as the way back.
    write("scenes/Third.json", "{");
    // The operation fails at once, but going back to a scene still takes the frame below.
    auto unknown = engine().scenes().loadAsync("Nowhere");
    EXPECT_TRUE(unknown->failed());
    engine().frame(0.02);
    EXPECT_EQ(engine().activeScene()->name(), "First");
    EXPECT_NE(engine().scenes().takeFailure()->find("\"Nowhere\": it is not in the build list"), std::string::npos);

    // A failed load at once leaves an intact open scene as it is; it still counts as a failure.
    GameObject& kept = engine().createObject("Kept");
    engine().scenes().load("Third");
    engine().frame(0.02);
    // Compares addresses: the very object made above must still be there. A reopened "First" would
    // have no Kept, as its file doesn't list one.
    EXPECT_EQ(engine().find("/Kept"), &kept);
    EXPECT_NE(engine().scenes().takeFailure()->find("syntax error"), std::string::npos);
}

// Each press of a loading button waited for the load before it to finish: 3,000 presses in one
// frame took a minute and a half.
TEST_F(ContentFolder, ABackgroundLoadAskedForAgainGoesOnAsItWasAndANewerOneWins) {
    engine().scenes().openNow("First");
    engine().scenes().setLockstep(true);
    auto first = engine().scenes().loadAsync("Second");
    // Each repeat must return the same operation, not an equal one, so no repeat starts a load of
    // its own.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(engine().scenes().loadAsync("Second"), first);
    auto newer = engine().scenes().loadAsync("Third");
    // The load that was overtaken ends as failed right away, without a frame, so whoever waits on
    // it isn't left waiting.
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(first->failed());
    while (!newer->isDone()) engine().frame(0.02);
    EXPECT_FALSE(newer->failed());
    EXPECT_EQ(engine().activeScene()->name(), "Third");
}

TEST_F(ContentFolder, ClosingASceneByNameAndClosingOneThatIsNotOpen) {
    engine().scenes().openNow("First");
    // "Second" is in the build list but not open. Its close fails without disturbing the close of
    // "First" asked for next.
    auto notOpen = engine().scenes().closeAsync("Second");
    auto open = engine().scenes().closeAsync("First");
    EXPECT_FALSE(open->isDone());
    engine().frame(0.02);
    EXPECT_TRUE(open->isDone());
    EXPECT_FALSE(open->failed());
    EXPECT_TRUE(notOpen->failed());
    // Closing the last scene on request leaves none open; the return to an earlier scene is for
    // failed loads.
    EXPECT_EQ(engine().activeScene(), nullptr);
}

TEST_F(ContentFolder, TheOnlyOpenSceneAskedToCloseDuringABackgroundLoadStaysUntilReplaced) {
    engine().scenes().openNow("First");
    engine().scenes().setLockstep(true);
    auto close = engine().scenes().closeAsync("First");
    // Coming before the next frame, this load holds back the close asked for a line earlier.
    // Without it, that frame would leave no scene open, as in the test above.
    auto load = engine().scenes().loadAsync("Second");
    while (!load->isDone()) {
        engine().frame(0.02);
        ASSERT_NE(engine().activeScene(), nullptr) << "the loading scene stays on the screen";
    }
    EXPECT_EQ(engine().activeScene()->name(), "Second");
    // Being replaced by the loaded scene counts as the close having worked, so its operation must
    // not end as failed.
    EXPECT_TRUE(close->isDone());
    EXPECT_FALSE(close->failed());

    // Without a load under way, or with another scene open beside it, the close goes at once.
    auto again = engine().scenes().closeAsync("Second");
    engine().frame(0.02);
    EXPECT_TRUE(again->isDone());
    EXPECT_EQ(engine().activeScene(), nullptr);
}

TEST_F(ContentFolder, TemplateCopiesStandAtTheirPoseWithTheirOwnInnerReferences) {
    engine().scenes().openNow("First");
    Recorder::journal().clear();
    GameObject& a = engine().scenes().instantiate("Cone", {5, 0, 0}, {0, 90, 0});
    GameObject& b = engine().scenes().instantiate("Cone", {-5, 0, 0}, {0, 0, 0});
    // Both hooks of the first copy come before those of the second, and no frame has passed:
    // instantiate runs them within the call.
    EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"Cone:created", "Cone:enabled", "Cone:created", "Cone:enabled"}));
    EXPECT_NEAR(a.transform().position().x, 5, 1e-6);
    // 90 degrees about y turns the forward direction from +z to +x, so its x becomes 1.
    EXPECT_NEAR(a.transform().forward().x, 1, 1e-6);
    // Both copies have the same names inside, so each reference is compared with the Tip found
    // below its own root. One shared between the copies would fail one of these two lines.
    EXPECT_EQ(a.getComponent<Recorder>()->buddy.get(), a.find("Tip"));
    EXPECT_EQ(b.getComponent<Recorder>()->buddy.get(), b.find("Tip"));
    EXPECT_THROW(engine().scenes().instantiate("Nope", {}, {}), SceneError);
}

// A broken template used to load with its scene and abort the game at its first copy.
TEST_F(ContentFolder, TemplatesASceneNamesAreCheckedWithItAndTheirCopiesCannotFail) {
    // The scene itself is intact; only the template named by its "copy" field is broken. An error
    // can come up only if opening the scene reads the template too.
    write("scenes/Second.json", R"({"objects": [{"name": "Spawner", "components": [{"type": "Recorder", "fields": {"copy": "Cone"}}]}]})");
    write("templates/Cone.json", R"({"name": "Cone", "components": [{"type": "Recorder", "fields": {"count": "many"}}]})");
    engine().scenes().openNow("First");
    try {
        engine().scenes().openNow("Second");
        FAIL() << "loaded a scene naming a broken template";
    } catch (const SceneError& e) {
        // Compares the whole message: scene file and place first, then the template's file and
        // place, so a maintainer can follow it from the scene to the faulty field.
        EXPECT_EQ(std::string(e.what()), (root / "scenes/Second.json").string() +
                                             ": /Spawner, component Recorder, field \"copy\": " +
                                             (root / "templates/Cone.json").string() +
                                             ": /Cone, component Recorder, field \"count\": expected an integer, got a string");
    }
    EXPECT_EQ(engine().activeScene()->name(), "First");

    // A template naming itself (or one naming it back) is checked once; once checked, what is
    // on the disk no longer matters to its copies.
    write("templates/Cone.json", R"({"name": "Cone", "components": [{"type": "Recorder", "fields": {"copy": "Cone", "buddy": "/Cone/Tip"}}],
        "children": [{"name": "Tip"}]})");
    // Opens the same scene that was refused above, now that its template is intact, and so checks
    // the template before the file is broken again.
    engine().scenes().openNow("Second");
    write("templates/Cone.json", "{");
    GameObject& copy = engine().scenes().instantiate("Cone", {}, {});
    EXPECT_EQ(copy.getComponent<Recorder>()->buddy.get(), copy.find("Tip"));
}

TEST_F(ContentFolder, BackgroundCopiesJoinTheSceneThatAskedOrAreDroppedOnceItCloses) {
    engine().scenes().setLockstep(true);
    engine().scenes().openNow("First");
    Recorder::journal().clear();
    auto copy = engine().scenes().instantiateAsync("Cone");
    EXPECT_FALSE(copy->isDone());
    EXPECT_TRUE(Recorder::journal().empty()) << "nothing runs until a frame boundary";
    // In lockstep one frame is enough both to build the copy and to put it into the scene.
    engine().frame(0.02);
    ASSERT_TRUE(copy->isDone());
    EXPECT_FALSE(copy->failed());
    GameObject* cone = engine().find("/Cone");
    ASSERT_NE(cone, nullptr);
    EXPECT_EQ(cone->getComponent<Recorder>()->buddy.get(), cone->find("Tip"));
    EXPECT_EQ(Recorder::journal().front(), "Cone:created");

    // Asked for in one scene, it does not land in the next.
    auto late = engine().scenes().instantiateAsync("Cone");
    // openNow switches without a frame in between, so the copy is still outstanding when the scene
    // that asked for it goes.
    engine().scenes().openNow("Third");
    engine().frame(0.02);
    EXPECT_TRUE(late->isDone());
    EXPECT_TRUE(late->failed());
    EXPECT_EQ(engine().find("/Cone"), nullptr);

    // An unknown template gives an operation too, not an exception as instantiate does. The reason
    // goes to the log.
    auto missing = engine().scenes().instantiateAsync("Nope");
    engine().frame(0.02);
    EXPECT_TRUE(missing->failed());
    EXPECT_NE(engine().log().lines().back().find("cannot copy template \"Nope\""), std::string::npos);
}

}  // namespace
}  // namespace freerun::test
