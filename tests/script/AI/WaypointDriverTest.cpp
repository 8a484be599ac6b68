/*
 * Drives the fixture's car with AI_Engine along nodes below a path object, and checks the outline
 * that Path gives for such nodes. A Loop holds the car and the path; node() adds targets, drive()
 * adds the driver with its path and front wheels, and each physics step then steers, sets the
 * torque and may pass one node. Most behaviour is measured over a single step from a known pose
 * and speed, with tables placed just on and beside each limit. A full lap and an empty path are
 * run over many steps. The outline tests need no car, just a path object with children.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/FieldEdit.h"
#include "script/AI/AI_Engine.h"
#include "script/AI/Path.h"
#include "tests/support/CarFixture.h"

namespace freerun::test {
namespace {

// Returns the whole value, since the tests compare a list of nodes as well as a number. The name
// must be in the component's table, as the lookup is not checked.
Value stateOf(const Component& c, const std::string& field) { return c.table().field(field)->get(c); }
long long currentNode(const AI_Engine& driver) { return stateOf(driver, "currentNode").asInteger(); }

/// The fixture's car and a path object "Path" at the world origin, so that a node's local
/// position is its world position.
struct Loop {
    CarFixture f;
    GameObject& path = f.world.engine->createObject("Path");

    explicit Loop(float yaw = 0) : f(1200, yaw) {}

    // The tree takes ownership of the node and the reference returned is for moving or switching
    // it later. Without a parent it goes directly below the path object.
    GameObject& node(const std::string& name, Vec3 at, GameObject* parent = nullptr) {
        auto n = std::make_unique<GameObject>(*f.world.engine, name);
        n->transform().setLocalPosition(at);
        return (parent ? *parent : path).addChild(std::move(n));
    }
    // Sets just the path and the two front wheels; the tests set limits and torque on the returned
    // driver before the first step that matters.
    AI_Engine& drive() {
        return f.add<AI_Engine>([this](AI_Engine& d) {
            d.path = &path;
            d.wheelFL = &f.frontLeft();
            d.wheelFR = &f.frontRight();
        });
    }
    Vec3 carAt() const { return f.car->transform().position(); }
};

TEST(AI_Engine, TakesTheActiveObjectsBelowItsPathOnceInHierarchyOrderAndPassesOneNodeAStep) {
    Loop w;
    GameObject& a = w.node("A", {0, 0, 50});
    GameObject& b = w.node("B", {50, 0, 50});
    GameObject& b1 = w.node("B1", {50, 0, 0}, &b);
    GameObject& c = w.node("C", {0, 0, -50});
    w.node("C1", {0, 0, -60}, &c);
    // Switched off for the first step and on again after it. The list must still lack C and its
    // child C1, which shows that the nodes are gathered once and that an inactive object hides
    // what is below it.
    c.setActive(false);
    AI_Engine& driver = w.drive();
    // Without torque the driver does not push the car away from the nodes placed on it.
    driver.MaxmotorToruque = 0;
    w.f.steps(1);
    c.setActive(true);
    EXPECT_EQ(stateOf(driver, "nodes"), Value(Value::Array{"/Path/A", "/Path/B", "/Path/B/B1"}));

    // Every node sits on the car's origin from now on: each step passes the current one.
    std::vector<long long> seen;
    // All nodes are within reach in each step, yet the index moves by one: from 0 to 1, 2, back to
    // 0 after the third node, then 1.
    for (int i = 0; i < 4; ++i) {
        for (GameObject* n : {&a, &b, &b1, &c}) n->transform().setPosition(w.carAt());
        w.f.steps(1);
        seen.push_back(currentNode(driver));
    }
    EXPECT_EQ(seen, (std::vector<long long>{1, 2, 0, 1}));
}

TEST(AI_Engine, ASingleNodeReachedStaysTheTarget) {
    Loop w;
    GameObject& only = w.node("Only", {0, 0, 50});
    AI_Engine& driver = w.drive();
    driver.MaxmotorToruque = 0;
    // With one node the index after 0 is 0 again, so reaching it repeatedly must not run past the
    // list.
    for (int i = 0; i < 3; ++i) {
        only.transform().setPosition(w.carAt());
        w.f.steps(1);
        EXPECT_EQ(currentNode(driver), 0);
    }
}

// In the car's frame x is to the right and z is ahead, so a positive angle steers right.
struct SteerCase {
    const char* what;
    Vec3 node;  // in the car's own frame
    float maxSteerAngle;
    float steer;
};

class Steering : public ::testing::TestWithParam<SteerCase> {};

TEST_P(Steering, TakesTheSideShareOfTheDirectionToTheNodeTimesTheMaximum) {
    Loop w(30);  // turned, so that the car's own frame is not the world's
    w.f.settle(1);
    AI_Engine& driver = w.drive();
    driver.maxSteerAngle = GetParam().maxSteerAngle;
    // The node is placed after settling, when the car's pose is final, and after the driver was
    // added, so this also relies on the nodes being gathered no earlier than the first step.
    w.node("N", w.f.car->transform().transformPoint(GetParam().node));
    w.f.steps(1);
    EXPECT_NEAR(w.f.frontLeft().steerAngle, GetParam().steer, 1e-3) << GetParam().what;
    EXPECT_NEAR(w.f.frontRight().steerAngle, GetParam().steer, 1e-3) << GetParam().what;
}

// The angle is the maximum times x over the full 3D length. For {3, -4, -12} the length is 13, so
// 26 × 3 / 13 gives 6 degrees. A node straight behind has no side share and gives 0, the same as
// one straight ahead.
INSTANTIATE_TEST_SUITE_P(Table, Steering, ::testing::Values(
    SteerCase{"ahead", {0, 0, 10}, 45, 0},
    SteerCase{"ahead and to the right", {10, 0, 10}, 45, 45 / std::sqrt(2.0f)},
    SteerCase{"behind", {0, 0, -10}, 45, 0},
    SteerCase{"to the left", {-10, 0, 0}, 45, -45},
    SteerCase{"right, below and behind", {3, -4, -12}, 26, 26 * 3 / 13.0f},
    SteerCase{"to the right, another maximum", {10, 0, 0}, 30, 30}));

struct TorqueCase {
    const char* what;
    float maxSpeed;
    float torque;
    float expected;
};

class SpeedLimit : public ::testing::TestWithParam<TorqueCase> {};

TEST_P(SpeedLimit, GivesBothFrontWheelsTheTorqueOnlyStrictlyBelowTheLimit) {
    Loop w;
    w.f.settle(1);
    w.node("Far", {0, 0, 500});
    AI_Engine& driver = w.drive();
    editField(driver, "MaxSpeed", GetParam().maxSpeed);
    driver.MaxmotorToruque = GetParam().torque;
    // Set right before the step, so that the driver sees exactly 5 m/s. The forward part is 4 m/s;
    // a limit checked against that alone would still give torque at a limit of 5.
    w.f.body->setVelocity({3, 0, 4});  // 5 m/s, not all of it forward
    w.f.steps(1);
    EXPECT_EQ(w.f.frontLeft().motorTorque, GetParam().expected) << GetParam().what;
    EXPECT_EQ(w.f.frontRight().motorTorque, GetParam().expected) << GetParam().what;
    EXPECT_EQ(w.f.wheels[2]->motorTorque, 0) << "the rear wheels are not driven";
}

// With the car at 5 m/s, a limit of 5.001 lets the full 250 through, while 5 and 4 give 0: the
// torque is switched, not scaled.
INSTANTIATE_TEST_SUITE_P(Table, SpeedLimit, ::testing::Values(
    TorqueCase{"the default limit", 1000, 100, 100},
    TorqueCase{"just below the limit", 5.001f, 250, 250},
    TorqueCase{"exactly at the limit", 5, 250, 0},
    TorqueCase{"above the limit", 4, 250, 0}));

struct ReachCase {
    const char* what;
    Vec3 offset;  // of the first node from the car's origin
    long long next;
};

class Reaching : public ::testing::TestWithParam<ReachCase> {};

TEST_P(Reaching, CountsANodeAsReachedOnlyStrictlyWithinHalfAMetreInThreeDimensions) {
    Loop w;
    // 0.25 and 0.5 add up without rounding in a float, so the cases at exactly half a metre are
    // exact.
    const Vec3 car{0, 0.25f, 0};
    w.node("First", car + GetParam().offset);
    w.node("Second", {0, 0, 500});
    AI_Engine& driver = w.drive();
    driver.MaxmotorToruque = 0;
    // Placed without settling first, so the offset to the node is still the case's own when the
    // driver measures it.
    w.f.body->setPosition(car);
    w.f.steps(1);
    EXPECT_EQ(currentNode(driver), GetParam().next) << GetParam().what;
}

// The last case separates a true 3D distance from simpler ones: 0.3 on each axis is 0.52 m in all,
// though each axis alone, and the 0.42 m on the ground, are under 0.5.
INSTANTIATE_TEST_SUITE_P(Table, Reaching, ::testing::Values(
    ReachCase{"0.49 m to the side", {0.49f, 0, 0}, 1},
    ReachCase{"exactly 0.5 m to the side", {0.5f, 0, 0}, 0},
    ReachCase{"exactly 0.5 m above", {0, 0.5f, 0}, 0},
    ReachCase{"0.3 m along each axis", {0.3f, 0.3f, 0.3f}, 0}));

TEST(AI_Engine, DrivesAWheelCarRoundASquareLoopPassingEachCornerInTurn) {
    Loop w;
    w.f.settle(1);
    // Reaching is measured in three dimensions, so corners at another height would use up part of
    // the half metre, or all of it.
    const float height = w.carAt().y;
    const std::vector<Vec3> corners{{0, height, 30}, {30, height, 30}, {30, height, 0}, {0, height, 0}};
    for (std::size_t i = 0; i < corners.size(); ++i) w.node("N" + std::to_string(i), corners[i]);
    AI_Engine& driver = w.drive();
    editField(driver, "MaxSpeed", 6.0f);
    driver.MaxmotorToruque = 600;

    std::vector<long long> passed;
    float fastest = 0;
    for (int i = 0; i < 3000 && passed.size() < 5; ++i) {
        long long before = currentNode(driver);
        // Taken before the step, because the step moves the car on after the node is passed.
        Vec3 at = w.carAt();
        w.f.steps(1);
        fastest = std::max(fastest, w.f.speed());
        if (currentNode(driver) != before) {
            passed.push_back(before);
            EXPECT_LT((at - corners[before]).magnitude(), 0.5f) << "corner " << before;
        }
    }
    // The fifth entry is the first corner again, which proves the lap closes.
    EXPECT_EQ(passed, (std::vector<long long>{0, 1, 2, 3, 0}));
    // The limit cuts the torque but does not brake, so the speed may drift a little over 6.
    EXPECT_LT(fastest, 7) << "no torque at or above the limit";
    EXPECT_GT(w.f.car->transform().up().y, 0.95f);
}

TEST(AI_Engine, APathWithoutActiveNodesLeavesTheCarAloneAndSaysSoOnce) {
    Loop w;
    w.node("Off", {0, 0, 20}).setActive(false);
    AI_Engine& driver = w.drive();
    driver.MaxmotorToruque = 300;
    w.f.steps(20);
    const auto& lines = w.f.world.engine->log().lines();
    ASSERT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("AI_Engine") != std::string::npos; }),
              1);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.find("/Car") != std::string::npos; }),
              lines.end());
    // Neither the torque of 300 nor any other may reach the wheels when there is no node to drive
    // to.
    EXPECT_EQ(w.f.frontLeft().motorTorque, 0);
    EXPECT_LT(w.f.speed(), 0.5f);
}

// Nodes below the path object and the lines expected for them, one per node and in the same order.
struct OutlineCase {
    std::vector<Vec3> nodes;
    std::vector<Path::Line> lines;
};

class Outlines : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(Outlines, JoinEachNodeToTheOneBeforeAndMarkItWithASphere) {
    TestEngine t;
    GameObject& pathObject = t.engine->createObject("Path");
    for (Vec3 at : GetParam().nodes) {
        auto n = std::make_unique<GameObject>(*t.engine, "N");
        n->transform().setLocalPosition(at);
        pathObject.addChild(std::move(n));
    }
    auto made = std::make_unique<Path>();
    made->lineColor = {0.2f, 0.4f, 0.6f, 1};
    auto& path = static_cast<Path&>(pathObject.addComponent(std::move(made)));
    t.frames(1);

    Path::Outline drawn = path.outline();
    EXPECT_EQ(drawn.color, (Color{0.2f, 0.4f, 0.6f, 1}));
    ASSERT_EQ(drawn.lines.size(), GetParam().lines.size());
    for (std::size_t i = 0; i < drawn.lines.size(); ++i) {
        EXPECT_EQ(drawn.lines[i].from, GetParam().lines[i].from) << i;
        EXPECT_EQ(drawn.lines[i].to, GetParam().lines[i].to) << i;
    }
    EXPECT_EQ(drawn.spheres, GetParam().nodes);
    EXPECT_FLOAT_EQ(drawn.sphereRadius, 0.3f);
}

// Each line runs from the node before to the node itself, and the first node's line starts at the
// last node, which closes the loop. A lone node has none before it and its line starts at the
// origin; no nodes give no lines and no spheres.
INSTANTIATE_TEST_SUITE_P(Table, Outlines, ::testing::Values(
    OutlineCase{{}, {}},
    OutlineCase{{{1, 2, 3}}, {{{0, 0, 0}, {1, 2, 3}}}},
    OutlineCase{{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
                {{{3, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {2, 0, 0}}, {{2, 0, 0}, {3, 0, 0}}}}));

}  // namespace
}  // namespace freerun::test
