/*
 * Checks how the engine turns frame times into fixed 0.02 s steps, scaled time, delayed calls and
 * timed waits. The tests feed it frames of known length and then count steps, read the clock or
 * compare the Recorder journal. Others cover systems added in the middle of a phase, the seeded
 * Random, and the single claimed instance of a component type.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/RegisteredInstance.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

/// Counts the integration calls and the step length the step hooks saw.
struct CountingPhysics : EngineSystem {
    Engine* engine = nullptr;
    int integrations = 0;
    std::vector<float> hookDeltas;
    // Has to see the same 0.02 s whatever the frame time or time scale; only the number of calls
    // may vary.
    void integrate(float step) override {
        ++integrations;
        EXPECT_FLOAT_EQ(step, 0.02f);
        hookDeltas.push_back(engine->time().deltaTime());
    }
};

// One row: expectedSteps is the number of whole 0.02 s steps in the scaled time. For example, 100
// frames of 0.02 s at scale 0.5 make 1 s, hence 50 steps. The 2 s stall counts as 1/3 s, which
// holds 16 whole steps (0.32 s) and not a 17th.
struct StepCase {
    const char* what;
    double frameTime;
    float timeScale;
    int frames;
    int expectedSteps;
};

class PhysicsSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(PhysicsSteps, FollowScaledTimeInWholeSteps) {
    TestEngine t;
    CountingPhysics physics;
    physics.engine = t.engine.get();
    t.engine->addSystem(physics);
    t.engine->time().setTimeScale(GetParam().timeScale);
    t.frames(GetParam().frames, GetParam().frameTime);
    EXPECT_EQ(physics.integrations, GetParam().expectedSteps);
    EXPECT_EQ(t.engine->time().stepCount(), GetParam().expectedSteps);
}

INSTANTIATE_TEST_SUITE_P(Table, PhysicsSteps, ::testing::Values(
    StepCase{"60 fps over 50 Hz steps: 50 steps a second", 1.0 / 60, 1, 60, 50},
    StepCase{"a 0.02 s frame is exactly one step, rounding notwithstanding", 0.02, 1, 500, 500},
    StepCase{"half speed halves the steps", 0.02, 0.5f, 100, 50},
    StepCase{"time scale 0 runs none", 0.02, 0, 100, 0},
    StepCase{"a 2 s stall pays back at most 1/3 s of steps", 2.0, 1, 1, 16}));

/// Counts its input phases; on its first one it adds `more` systems to the engine, as a scripted
/// click makes the pointer input.
struct AddingSystem : EngineSystem {
    Engine* engine = nullptr;
    std::vector<AddingSystem>* more = nullptr;
    int inputs = 0;
    void input() override {
        ++inputs;
        // The exchange sets more to null before the loop starts, so the systems are added once,
        // however many input phases follow.
        if (more)
            for (auto& m : *std::exchange(more, nullptr)) engine->addSystem(m);
    }
};

TEST(Systems, OnesAddedDuringAPhaseTakePartInItAtOnce) {
    TestEngine t;
    std::vector<AddingSystem> added(40);  // enough that the engine's list of systems grows
    AddingSystem first;
    first.engine = t.engine.get();
    first.more = &added;
    t.engine->addSystem(first);
    t.frames(2);
    EXPECT_EQ(first.inputs, 2);
    // Two and not one: the systems joined during the first frame's input phase and still had their
    // own input call in it.
    for (const auto& a : added) EXPECT_EQ(a.inputs, 2);
}

TEST(FrameTime, StepHooksSeeTheStepLengthAndFrameHooksTheScaledFrameTime) {
    TestEngine t;
    Recorder& r = t.recorder("A");
    float seenInFrame = -1;
    r.onFrameDo = [&](Recorder& self) { seenInFrame = self.engine().time().deltaTime(); };
    t.engine->time().setTimeScale(0.5f);
    // 0.04 s at scale 0.5 gives a frame time of 0.02 s and moves the clock by as much, while the
    // unscaled time stays 0.04 s.
    t.frames(1, 0.04);
    EXPECT_FLOAT_EQ(seenInFrame, 0.02f);
    EXPECT_FLOAT_EQ(t.engine->time().unscaledDeltaTime(), 0.04f);
    EXPECT_NEAR(t.engine->time().time(), 0.02, 1e-9);
}

TEST(DelayedCalls, RunInDeadlineOrderThenRequestOrderAndNeverEarly) {
    TestEngine t;
    Recorder& a = t.recorder("A");
    Recorder& b = t.recorder("B");
    // B asks before A for the same deadline, against the order in which they were made, so B:Ping
    // before A:Ping can only come from the order of the requests.
    b.invoke("Ping", 0.05f);
    a.invoke("Ping", 0.05f);
    b.invoke("Ping", 0.01f);
    t.frames(2);  // 0.04 s: only the 0.01 s call
    Recorder::journal().clear();
    // The third frame ends at 0.06 s and is the first to reach the 0.05 s deadline.
    t.frames(1);
    EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"A:step", "B:step", "A:frame", "B:frame", "B:Ping", "A:Ping"}));
    EXPECT_EQ(t.engine->delayedCalls().pending(), 0u);
}

TEST(DelayedCalls, AnUnknownOperationIsRefusedWhenAskedFor) {
    TestEngine t;
    Recorder& a = t.recorder("A");
    EXPECT_THROW(a.invoke("NoSuchThing", 1), std::invalid_argument);
}

TEST(DelayedCalls, DieWithTheirComponent) {
    TestEngine t;
    Recorder& a = t.recorder("A");
    a.invoke("Ping", 0.1f);
    a.gameObject().destroy();
    // 0.2 s in all, well past the 0.1 s deadline; the object was removed at the end of the first
    // frame.
    t.frames(10);
    for (auto& line : Recorder::journal()) EXPECT_NE(line, "A:Ping");
}

TEST(Routines, TimedWaitsCountScaledSeconds) {
    TestEngine t;
    Recorder& a = t.recorder("A");
    a.seconds = 0.1f;
    t.frames(1);
    a.Wait();
    Recorder::journal().clear();
    int frames = 0;
    while (std::find(Recorder::journal().begin(), Recorder::journal().end(), "A:routine waited") ==
           Recorder::journal().end()) {
        t.frames(1);
        // Ends the loop if the routine never wakes.
        ASSERT_LT(++frames, 100);
    }
    EXPECT_EQ(frames, 5) << "0.1 s of 0.02 s frames";
    EXPECT_EQ(t.engine->routines().count(), 0u);
}

TEST(Random, IsSeededAndStaysInItsHalfOpenRange) {
    Random a(42), b(42);
    bool sawMin = false;
    for (int i = 0; i < 1000; ++i) {
        int x = a.range(3, 7);
        EXPECT_EQ(x, b.range(3, 7));
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 7);
        sawMin |= x == 3;
    }
    EXPECT_TRUE(sawMin);
    // An empty range gives back its lower bound.
    EXPECT_EQ(a.range(5, 5), 5);
}

// A claim made while another holds is ignored and not queued: once the first is removed get() is
// null, and the second has to claim again.
TEST(RegisteredInstance, TheFirstClaimHoldsUntilItIsDestroyed) {
    TestEngine t;
    Recorder& first = t.recorder("First");
    Recorder& second = t.recorder("Second");
    RegisteredInstance<Recorder>::claim(first);
    RegisteredInstance<Recorder>::claim(second);
    EXPECT_EQ(RegisteredInstance<Recorder>::get(), &first);
    first.gameObject().destroy();
    t.frames(1);
    EXPECT_EQ(RegisteredInstance<Recorder>::get(), nullptr);
    RegisteredInstance<Recorder>::claim(second);
    EXPECT_EQ(RegisteredInstance<Recorder>::get(), &second);
}

}  // namespace
}  // namespace freerun::test
