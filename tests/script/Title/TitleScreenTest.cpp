/*
 * Runs the title scene's small scripts one at a time on a bare test engine. Each test adds a
 * script to a fresh object, sets its public fields before the first frame, then runs frames and
 * reads the panel, the screen settings or the queue of delayed calls. The landscape test takes its
 * scripts from a parameter, so one body covers either script alone and both together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "script/CameraRotate/CameraChange.h"
#include "script/Title/PrivacyPoricy.h"
#include "script/Title/TateKotei.h"
#include "script/Title/YokoKotei.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

TEST(PrivacyPoricy, IsHiddenAsTheTitleStartsAndFollowsTheLastButton) {
    TestEngine t;
    auto& privacy = TestEngine::add<PrivacyPoricy>(t.object("Privacy"));
    privacy.Panel = &t.object("Panel");
    t.frames(1);
    EXPECT_FALSE(privacy.Panel->activeSelf()) << "authored shown, hidden at start";
    privacy.ON();
    // A second call in a row shows that ON sets the state: a toggle would have hidden the panel
    // again.
    privacy.ON();
    EXPECT_TRUE(privacy.Panel->activeSelf());
    privacy.OFF();
    EXPECT_FALSE(privacy.Panel->activeSelf());
}

struct Orientation {
    const char* what;
    std::function<void(GameObject&)> add;
};

// GoogleTest prints a failing parameter through this operator, so the report names the case.
std::ostream& operator<<(std::ostream& out, const Orientation& c) { return out << c.what; }

class LandscapeLeft : public ::testing::TestWithParam<Orientation> {};

TEST_P(LandscapeLeft, IsAllowedOnceTheSceneStartsAndStaysAllowedAfterIt) {
    TestEngine t;
    GetParam().add(t.object("Orientation"));
    EXPECT_FALSE(t.engine->screen().autorotateToLandscapeLeft) << "set at start, not before";
    t.frames(1);
    EXPECT_TRUE(t.engine->screen().autorotateToLandscapeLeft);
    t.engine->openScene(std::make_unique<Scene>("Next", 1));
    t.frames(1);
    EXPECT_TRUE(t.engine->screen().autorotateToLandscapeLeft);
}

INSTANTIATE_TEST_SUITE_P(EitherOrBoth, LandscapeLeft, ::testing::Values(
    Orientation{"TateKotei", [](GameObject& o) { TestEngine::add<TateKotei>(o); }},
    Orientation{"YokoKotei", [](GameObject& o) { TestEngine::add<YokoKotei>(o); }},
    Orientation{"both", [](GameObject& o) {
        TestEngine::add<TateKotei>(o);
        TestEngine::add<YokoKotei>(o);
    }}));

// The hooks are empty, so the timer shows only in the calls still waiting.
TEST(CameraChange, BothHooksRunOnceOnScaledTimeInTheOrderOfTheirDelays) {
    TestEngine t;
    auto& timer = TestEngine::add<CameraChange>(t.object("Title Camera"));
    timer.StartTime = 1.0f;
    timer.ReturnTime = 0.5f;
    t.frames(1, 0.1);
    DelayedCalls& calls = t.engine->delayedCalls();
    EXPECT_EQ(calls.pending(), 2u);
    t.engine->time().setTimeScale(0);
    // These 20 frames last 2 s unscaled, longer than both delays, so a timer on unscaled time
    // would have emptied the queue.
    t.frames(20, 0.1);
    EXPECT_EQ(calls.pending(), 2u) << "held while paused";
    t.engine->time().setTimeScale(1);
    // Adds 0.5 s of scaled time, enough for the 0.5 s ReturnTime but not for the 1.0 s StartTime.
    t.frames(5, 0.1);
    EXPECT_EQ(calls.pending(), 1u) << "the shorter ReturnTime runs first";
    t.frames(5, 0.1);
    EXPECT_EQ(calls.pending(), 0u);
    // Another second shows that neither hook schedules itself again.
    t.frames(10, 0.1);
    EXPECT_EQ(calls.pending(), 0u);
}

}  // namespace
}  // namespace freerun::test
