/*
 * Checks where a car ends up when its start is chosen by saved values, by a held key or by a named
 * operation. One table of starts drives all three routes, and a second set of cases covers saved
 * values that must leave the car alone. Each test fills the store first, then adds the selector to
 * the car, then runs frames and compares position and heading. A course value of 60 selects no
 * start, which lets the key and operation tests begin from an unmoved car.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "script/run/StartPosSelect.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

const std::vector<std::string> toggleKeys{"CCtoggle", "NCtoggle", "SCtoggle", "NewCCtoggle", "LOOPtoggle", "BRtoggle"};

/// One start: its placement, where it puts the car, its key, and a saved choice that selects it.
struct Start {
    const char* placement;
    Vec3 position;
    // Degrees, not limited to one turn: 391 faces the same way as 31, and -267 the same way as 93.
    float yaw;
    const char* key;
    // A value inside the course's window, often close to its edge: 49.9 selects a start, while 50
    // is expected to select none.
    float course;
    const char* toggle;  // null for the course without a branch
    float toggleValue;
};

// Row order matters to the test that holds two keys: S is in the first row and N in the last.
const std::vector<Start> starts{
    {"CCtoSouth", {460, 70.77f, -5.7f}, 90, "S", 0, "CCtoggle", 1},
    {"CCtoUrbanLoop", {232.4f, 66.395f, 28}, -90, "D", 49.9f, "CCtoggle", 0},
    {"NCtoCentral", {2018, 156.02f, -1609}, -90, "F", 1300, "NCtoggle", 1},
    {"NCtoSouth", {1049.77f, 155.592f, -1622.59f}, -267, "G", 1300, "NCtoggle", 0},
    {"East", {-3495, 201.96f, 638}, 152, "H", 2500, nullptr, 0},
    {"SCtoBay", {4212, 169, 2259}, 40, "J", 3800, "SCtoggle", 1},
    {"SCtoCC2", {5179.4f, 169.832f, 3493.8f}, 221, "K", 3701, "SCtoggle", 0},
    {"NewCCtoUR", {-122.2f, 109.25f, 8262}, 40, "L", -3850, "NewCCtoggle", 1},
    {"NewCCtoEx", {-227.27f, 224.22f, 6652.19f}, 59, "X", -3999, "NewCCtoggle", 0},
    {"LoopToClock", {-1750.44f, 122.75f, 3607.5f}, 391, "C", -2550, "LOOPtoggle", 1},
    {"LoopToCclock", {-1763.41f, 122.75f, 3538.58f}, 215, "V", -2401, "LOOPtoggle", 0},
    {"BRtoCentral", {-1189, 68.09f, 8685}, -90, "B", -1250, "BRtoggle", 1},
    {"BRtoNewCentral", {-3487.64f, 200.86f, 2204.04f}, -37, "N", -1101, "BRtoggle", 0},
};

// Differs from every start in the table, so a car that was not moved can be told from one that was
// placed.
const Vec3 authoredPosition{5, 1, 7};
constexpr float authoredYaw = 30;

/// The player's car as a real body floating where the scene authored it, so that only the
/// component and the car's own velocity move it.
struct Car {
    TestEngine t;
    GameObject* car = nullptr;
    Rigidbody* body = nullptr;

    Car() {
        auto object = std::make_unique<GameObject>(*t.engine, "Car");
        object->transform().setLocalPosition(authoredPosition);
        object->transform().setLocalEulerAngles({0, authoredYaw, 0});
        body = &static_cast<Rigidbody&>(object->addComponent(std::make_unique<Rigidbody>()));
        body->useGravity = false;
        object->addComponent(std::make_unique<BoxCollider>());
        // The scene takes ownership of the object, so the pointers kept here stay valid only while
        // the engine holds it.
        car = &t.engine->activeScene()->addRoot(std::move(object));
    }

    SaveStore& store() { return t.engine->store(); }
    // Call this after saving the values a test needs, so that they are in the store before the
    // selector's first frame.
    StartPosSelect& addSelector() {
        return static_cast<StartPosSelect&>(car->addComponent(std::make_unique<StartPosSelect>()));
    }

    // Compares the facing direction instead of angles, so yaws a full turn apart count as equal.
    // The position tolerance is about as fine as a float allows for the farthest starts: near z =
    // 8685 neighbouring values lie about 0.001 apart.
    void expectAt(Vec3 position, float yaw, const std::string& what) const {
        Vec3 p = car->transform().position();
        EXPECT_NEAR(p.x, position.x, 1e-3) << what;
        EXPECT_NEAR(p.y, position.y, 1e-3) << what;
        EXPECT_NEAR(p.z, position.z, 1e-3) << what;
        const float rad = yaw * 3.14159265f / 180;
        Vec3 forward = car->transform().forward();
        EXPECT_NEAR(forward.x, std::sin(rad), 1e-4) << what << ": heading";
        // A level facing direction shows that placing the car leaves no pitch.
        EXPECT_NEAR(forward.y, 0, 1e-4) << what << ": heading";
        EXPECT_NEAR(forward.z, std::cos(rad), 1e-4) << what << ": heading";
    }
    void expectAuthored(const std::string& what) const { expectAt(authoredPosition, authoredYaw, what); }
};

class StartTable : public ::testing::TestWithParam<Start> {};

TEST_P(StartTable, TheSavedCourseAndBranchPlaceTheCarThereWhateverTheOtherToggles) {
    const Start& s = GetParam();
    Car c;
    c.store().saveFloat("CourseSelect", s.course);
    // A toggle of 0.5 is neither on nor off, so only the row's own toggle, set next, can pick a
    // branch.
    for (const std::string& key : toggleKeys) c.store().saveFloat(key, 0.5f);
    if (s.toggle) c.store().saveFloat(s.toggle, s.toggleValue);
    c.addSelector();
    c.t.frames(1);
    c.expectAt(s.position, s.yaw, s.placement);
}

TEST_P(StartTable, AHeldKeyPinsTheCarToItsStartAndKeepsTheVelocity) {
    const Start& s = GetParam();
    Car c;
    c.store().saveFloat("CourseSelect", 60);  // no course: the start leaves the car alone
    c.addSelector();
    const Vec3 velocity{3, 0, -4};
    c.body->setVelocity(velocity);
    c.t.engine->keyboard().setKey(s.key, true);
    // The key puts the car on its start and the physics then moves it for one step: (3, 0, -4) ×
    // 0.02 gives (0.06, 0, -0.08). Since the car is put back on every step, the same offset is
    // expected after all three; without that it would have grown to 0.18 in x by the third.
    const Vec3 afterOneStep = s.position + velocity * 0.02f;
    for (int step = 1; step <= 3; ++step) {
        c.t.frames(1);
        c.expectAt(afterOneStep, s.yaw, std::string(s.key) + " after step " + std::to_string(step));
        // Placing the car turns its body but must not turn its velocity.
        EXPECT_NEAR((c.body->velocity() - velocity).magnitude(), 0, 1e-4) << s.key;
    }
    c.t.engine->keyboard().setKey(s.key, false);
    c.t.frames(1);
    // With the key up the car drifts on from where it was, so a second step's movement adds to the
    // first.
    c.expectAt(afterOneStep + velocity * 0.02f, s.yaw, "released");
}

TEST_P(StartTable, TheNamedOperationPlacesTheCar) {
    const Start& s = GetParam();
    Car c;
    c.store().saveFloat("CourseSelect", 60);
    StartPosSelect& selector = c.addSelector();
    c.t.frames(1);
    // Checked with no frame in between, so the operation has to move the car at once.
    selector.table().operation(s.placement)->call(selector, 0);
    c.expectAt(s.position, s.yaw, s.placement);
}

// The placement becomes part of the test name, so it must be unique in the table and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Starts, StartTable, ::testing::ValuesIn(starts),
                         [](const auto& info) { return std::string(info.param.placement); });

TEST(StartPosSelect, AnEmptyStoreStartsTheCarOnTheUrbanLoopBranch) {
    Car c;
    c.addSelector();
    c.t.frames(1);
    // The same start as course 49.9 with CCtoggle 0, so a missing course and toggle act like
    // zeros.
    c.expectAt({232.4f, 66.395f, 28}, -90, "CCtoUrbanLoop");
}

struct NoStart {
    float course;
    // One value written to all six toggles.
    float toggles;
};

class PlacesNothing : public ::testing::TestWithParam<NoStart> {};

TEST_P(PlacesNothing, LeavesTheCarWhereTheSceneAuthoredIt) {
    Car c;
    c.store().saveFloat("CourseSelect", GetParam().course);
    for (const std::string& key : toggleKeys) c.store().saveFloat(key, GetParam().toggles);
    c.addSelector();
    c.t.frames(2);
    c.expectAuthored("course " + std::to_string(GetParam().course));
}

// Toggles of 0 or 1 would pick a branch inside a window, so here the course value alone must keep
// the car in place. The window edges themselves are outside: 50 and -4000 place nothing, while
// 49.9 and -3999 do.
INSTANTIATE_TEST_SUITE_P(Bounds, PlacesNothing, ::testing::Values(
    NoStart{-50, 1}, NoStart{50, 0}, NoStart{60, 1}, NoStart{1200, 1}, NoStart{1400, 0},
    NoStart{2400, 1}, NoStart{2600, 1}, NoStart{3700, 1}, NoStart{3900, 0}, NoStart{-4000, 1},
    NoStart{-3700, 0}, NoStart{-2700, 1}, NoStart{-2400, 0}, NoStart{-1400, 1}, NoStart{-1100, 0}));
// These courses lie inside their windows, so only the toggle of 0.5 stops the placement. East has
// no case because it has no toggle.
INSTANTIATE_TEST_SUITE_P(ToggleNeitherOnNorOff, PlacesNothing, ::testing::Values(
    NoStart{0, 0.5f}, NoStart{1300, 0.5f}, NoStart{3800, 0.5f}, NoStart{-3850, 0.5f},
    NoStart{-2550, 0.5f}, NoStart{-1250, 0.5f}));

TEST(StartPosSelect, WithSAndNHeldTheLaterKeyInTheTableWins) {
    Car c;
    c.store().saveFloat("CourseSelect", 60);
    c.addSelector();
    c.t.engine->keyboard().setKey("S", true);
    c.t.engine->keyboard().setKey("N", true);
    c.t.frames(1);
    c.expectAt({-3487.64f, 200.86f, 2204.04f}, -37, "BRtoNewCentral");
}

}  // namespace
}  // namespace freerun::test
