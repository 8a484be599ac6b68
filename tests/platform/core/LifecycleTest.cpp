/*
 * Plays short scenes on a test engine and checks which hooks ran and in what order. Recorder
 * components write to one shared journal, and a table row passes only if the whole journal matches
 * its list. The lists begin with the scene's first hook, so the journal has to be empty when play
 * begins. The tests after the table follow references through removal and scene closing, then edit
 * fields by name.
 */
#include <gtest/gtest.h>

#include "platform/core/FieldEdit.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

using Journal = std::vector<std::string>;

// One row of the table. play acts on a fresh engine, and expected is the entire journal
// afterwards, so an extra line fails the row just as a missing one does.
struct LifecycleCase {
    const char* what;
    std::function<void(TestEngine&)> play;
    Journal expected;
};

// Instances are named case0, case1 and so on by their place in the table, so a row inserted in the
// middle renumbers those after it.
class LifecycleOrder : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleOrder, HooksRunInTheirOrder) {
    TestEngine t;
    GetParam().play(t);
    EXPECT_EQ(Recorder::journal(), GetParam().expected);
}

// Each frame is 0.02 s, one physics step.
INSTANTIATE_TEST_SUITE_P(Table, LifecycleOrder, ::testing::Values(
    LifecycleCase{"an object that joins active runs created and enabled at once, start before its first step",
        [](TestEngine& t) { t.recorder("A"); t.frames(2); },
        {"A:created", "A:enabled", "A:start", "A:step", "A:frame", "A:step", "A:frame"}},
    LifecycleCase{"an inactive object runs nothing until it is activated, then all of it at once",
        [](TestEngine& t) {
            Recorder& a = t.recorder("A", false);
            t.frames(1);
            a.gameObject().setActive(true);
            t.frames(1);
        },
        {"A:created", "A:enabled", "A:start", "A:step", "A:frame"}},
    LifecycleCase{"a disabled component is created with its object but enabled and started only later",
        [](TestEngine& t) {
            // The third argument switches the component off while its object stays active, so
            // created is written all the same and the rest waits for setEnabled.
            Recorder& a = t.recorder("A", true, false);
            t.frames(1);
            a.setEnabled(true);
            t.frames(1);
        },
        {"A:created", "A:enabled", "A:start", "A:step", "A:frame"}},
    LifecycleCase{"a destroyed object is skipped for the rest of the frame and removed at its end",
        [](TestEngine& t) {
            // Held as a Ref because B's hook runs again in the second frame, when A is gone; the
            // Ref then reads as none and destroy is not called on a removed object.
            Ref<Recorder> a = &t.recorder("A");
            t.recorder("B").onFrameDo = [a](Recorder&) {
                if (a) a->gameObject().destroy();
            };
            t.frames(2);
        },
        {"A:created", "A:enabled", "B:created", "B:enabled", "A:start", "B:start", "A:step", "B:step",
         "A:frame", "B:frame", "A:disabled", "A:destroyed", "B:step", "B:frame"}},
    LifecycleCase{"a component switched off by an earlier one's frame hook gets no frame hook of its own",
        [](TestEngine& t) {
            Recorder& a = t.recorder("A");
            Recorder& b = t.recorder("B");
            t.frames(1);
            // A was made first, so its hook runs ahead of B's. B has already had its step in this
            // frame, and only its frame line is missing.
            a.onFrameDo = [&b](Recorder&) { b.setEnabled(false); };
            t.frames(1);
        },
        {"A:created", "A:enabled", "B:created", "B:enabled", "A:start", "B:start", "A:step", "B:step",
         "A:frame", "B:frame", "A:step", "B:step", "A:frame", "B:disabled"}},
    LifecycleCase{"deactivating runs disabled at once; reactivating runs enabled again, never created or start",
        [](TestEngine& t) {
            Recorder& a = t.recorder("A");
            t.frames(1);
            a.gameObject().setActive(false);
            t.frames(1);
            // The list ends with enabled because play stops here. The routines row further down
            // runs a frame after reactivation and gets a step but no second start.
            a.gameObject().setActive(true);
        },
        {"A:created", "A:enabled", "A:start", "A:step", "A:frame", "A:disabled", "A:enabled"}},
    LifecycleCase{"an object activated by another's start gets its own start before its first step that frame",
        [](TestEngine& t) {
            // Late is made before A, and steps and frames follow that order: once active it goes
            // ahead of A, although A was started first.
            Recorder& late = t.recorder("Late", false);
            t.recorder("A").onStartDo = [&late](Recorder&) { late.gameObject().setActive(true); };
            t.frames(1);
        },
        {"A:created", "A:enabled", "A:start", "Late:created", "Late:enabled", "Late:start", "Late:step",
         "A:step", "Late:frame", "A:frame"}},
    LifecycleCase{"time scale 0: no steps, timed waits and delayed calls hold; frames and next-frame routines go on",
        [](TestEngine& t) {
            Recorder& a = t.recorder("A");
            a.seconds = 0.01f;
            t.engine->time().setTimeScale(0);
            a.Wait();
            a.Frames();
            a.invoke("Ping", 0.01f);
            t.frames(2);
            t.engine->time().setTimeScale(1);
            // This frame adds 0.02 s of scaled time, which passes the 0.01 s that both the wait
            // and the call asked for. During the two frames at scale 0 the Frames routine still
            // went on to 1 and 2.
            t.frames(1);
        },
        {"A:created", "A:enabled", "A:routine begins", "A:routine frame 0", "A:start", "A:frame",
         "A:routine frame 1", "A:frame", "A:routine frame 2", "A:step", "A:frame", "A:routine waited",
         "A:routine frame 3", "A:Ping"}},
    LifecycleCase{"a delayed call reaches a disabled component and one whose object is inactive",
        [](TestEngine& t) {
            Recorder& a = t.recorder("A", true, false);
            Recorder& b = t.recorder("B", false);
            // Due at 0.03 s, so it runs in the second frame, which ends at 0.04 s. B has no
            // created line because its object was never active, yet its call still runs.
            a.invoke("Ping", 0.03f);
            b.invoke("Ping", 0.0f);
            t.frames(2);
        },
        {"A:created", "B:Ping", "A:Ping"}},
    LifecycleCase{"routines end when their object is deactivated and do not come back with it",
        [](TestEngine& t) {
            Recorder& a = t.recorder("A");
            a.Frames();
            t.frames(1);
            a.gameObject().setActive(false);
            // Switched off and on between two frames. The second frame writes step and frame but
            // no routine frame 2, so the routine has ended and is not merely paused.
            a.gameObject().setActive(true);
            t.frames(1);
        },
        {"A:created", "A:enabled", "A:routine frame 0", "A:start", "A:step", "A:frame", "A:routine frame 1",
         "A:disabled", "A:enabled", "A:step", "A:frame"}},
    LifecycleCase{"closing a scene disables and destroys everything in it",
        [](TestEngine& t) {
            t.recorder("A");
            t.frames(1);
            // No frame follows, so disabled and destroyed have to be written by the time openScene
            // returns.
            t.engine->openScene(std::make_unique<Scene>("Next", 1));
        },
        {"A:created", "A:enabled", "A:start", "A:step", "A:frame", "A:disabled", "A:destroyed"}}
), [](const auto& info) { return "case" + std::to_string(info.index); });

// The reference to the object still reads as set right after destroy(). Once the frame has ended,
// the references to the object and to its component both read as none, and the path finds nothing.
TEST(References, ReadAsNoneOnlyOnceTheObjectIsRemoved) {
    TestEngine t;
    Recorder& a = t.recorder("A");
    Ref<GameObject> object = &a.gameObject();
    Ref<Recorder> component = &a;
    object->destroy();
    EXPECT_TRUE(object) << "removal waits for the end of the frame";
    t.frames(1);
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_EQ(t.engine->find("/A"), nullptr);
}

TEST(References, OfAClosedSceneReadAsNoneAtOnceAndItsObjectsAreFreedAfter) {
    TestEngine t;
    Recorder& parent = t.recorder("P");
    auto child = std::make_unique<GameObject>(*t.engine, "C");
    auto& c = static_cast<Recorder&>(child->addComponent(std::make_unique<Recorder>()));
    parent.gameObject().addChild(std::move(child));
    const std::vector<Ref<GameObject>> objects{&parent.gameObject(), &c.gameObject()};
    const std::vector<Ref<Recorder>> components{&parent, &c};
    // Something only the closed scene holds, to see when it is let go of.
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> freed = held;
    // Once held is reset below, the copy in this hook is the sole owner of the int, so freed
    // cannot expire while c still keeps its hook.
    c.onFrameDo = [held](Recorder&) {};
    held.reset();
    t.frames(1);

    t.engine->openScene(std::make_unique<Scene>("Next", 1));
    for (const auto& o : objects) EXPECT_FALSE(o);
    for (const auto& r : components) EXPECT_FALSE(r);
    EXPECT_EQ(t.engine->find("/P/C"), nullptr);
    // The references are none straight after openScene, but the objects may be freed later;
    // without this wait the check below could come too soon.
    t.engine->waitForClosedScenes();
    EXPECT_TRUE(freed.expired());
}

TEST(References, DestroyingAParentRemovesItsChildren) {
    TestEngine t;
    Recorder& parent = t.recorder("P");
    auto child = std::make_unique<GameObject>(*t.engine, "C");
    auto& c = static_cast<Recorder&>(child->addComponent(std::make_unique<Recorder>()));
    c.label = "C";
    parent.gameObject().addChild(std::move(child));
    Ref<Recorder> childRef = &c;
    EXPECT_EQ(t.engine->find("/P/C"), &c.gameObject());
    parent.gameObject().destroy();
    t.frames(1);
    EXPECT_FALSE(childRef);
}

TEST(FieldEdits, ChangeTheFieldThenTellTheComponentAndRefuseWhatDoesNotFit) {
    TestEngine t;
    Recorder& a = t.recorder("A");
    Recorder& b = t.recorder("B");
    Recorder::journal().clear();
    editField(a, "count", 5);
    // A reference field is given as an object path and ends up pointing to the Recorder on that
    // object.
    editField(a, "partner", "/B");
    EXPECT_EQ(a.count, 5);
    EXPECT_EQ(a.partner.get(), &b);
    EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"A:changed count", "A:changed partner"}));
    EXPECT_THROW(editField(a, "count", "five"), FieldError);
    EXPECT_THROW(editField(a, "total", 1.0), FieldError) << "state is not edited from outside";
    EXPECT_THROW(editField(a, "partner", "/Nobody"), FieldError);
    EXPECT_EQ(a.count, 5);
}

}  // namespace
}  // namespace freerun::test
