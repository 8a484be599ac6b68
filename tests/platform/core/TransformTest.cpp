#include <gtest/gtest.h>

#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct EulerCase {
    const char* what;
    Vec3 euler;
    Vec3 forward, up;
};

class EulerConvention : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerConvention, TurnsTheAxesAsTheWorldExpects) {
    Quat q = Quat::euler(GetParam().euler);
    expectNear(q * Vec3{0, 0, 1}, GetParam().forward);
    expectNear(q * Vec3{0, 1, 0}, GetParam().up);
}

INSTANTIATE_TEST_SUITE_P(Table, EulerConvention, ::testing::Values(
    EulerCase{"a positive yaw turns the nose right", {0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
    EulerCase{"a negative yaw turns it left", {0, -90, 0}, {-1, 0, 0}, {0, 1, 0}},
    EulerCase{"a positive pitch puts the nose down", {90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
    EulerCase{"a positive roll tips the top to the left", {0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
    // z first, then x, then y: roll 90 then yaw 90 leaves the top pointing along +z.
    EulerCase{"z applies before y", {0, 90, 90}, {1, 0, 0}, {0, 0, 1}},
    // Pitch 90 then yaw 90: the nose points down whatever the yaw; the top follows the yaw.
    EulerCase{"x applies before y", {90, 90, 0}, {0, -1, 0}, {1, 0, 0}}));

TEST(Euler, AnglesComeBackAsTheyWereSet) {
    for (Vec3 e : {Vec3{0, 93, 0}, Vec3{10, 200, 30}, Vec3{350, 5, 270}, Vec3{0, 0, 0}, Vec3{45, 359, 1}}) {
        Vec3 back = Quat::euler(e).eulerAngles();
        expectNear(back, e, 2e-3f);
    }
    // A yaw of −267 is the same heading as 93.
    expectNear(Quat::euler({0, -267, 0}).eulerAngles(), {0, 93, 0}, 2e-3f);
    // Straight down: the heading survives, as yaw.
    Quat down = Quat::euler({90, 30, 0});
    expectNear(Quat::euler(down.eulerAngles()) * Vec3{0, 1, 0}, down * Vec3{0, 1, 0});
}

TEST(Transform, ChildrenFollowTheirParentAndConvertPoints) {
    TestEngine t;
    GameObject& parent = t.engine->createObject("Parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    GameObject& child = parent.addChild(std::make_unique<GameObject>(*t.engine, "Child"));
    child.transform().setLocalPosition({0, 0, 2});
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().forward(), {1, 0, 0});
    expectNear(parent.transform().inverseTransformPoint({12, 1, 0}), {0, 1, 2});

    child.transform().setPosition({10, 0, -3});
    expectNear(child.transform().localPosition(), {3, 0, 0});

    // Turning about the own up axis adds to the heading, whatever the pitch of the world.
    parent.transform().rotate({0, 1, 0}, 45);
    EXPECT_NEAR(parent.transform().eulerAngles().y, 135, 1e-3);
    EXPECT_EQ(child.transform().gameObject().path(), "/Parent/Child");
}

TEST(Transform, KeptWorldPosesFollowEveryMoveAbove) {
    TestEngine t;
    GameObject& root = t.engine->createObject("Root");
    GameObject& child = root.addChild(std::make_unique<GameObject>(*t.engine, "Child"));
    child.transform().setLocalPosition({0, 0, 2});
    // Built apart, its world pose read (and kept) before it has a parent.
    auto made = std::make_unique<GameObject>(*t.engine, "Grandchild");
    made->transform().setLocalPosition({1, 0, 0});
    expectNear(made->transform().position(), {1, 0, 0});
    GameObject& grandchild = child.addChild(std::move(made));
    expectNear(grandchild.transform().position(), {1, 0, 2});

    root.transform().setPosition({10, 0, 0});
    expectNear(grandchild.transform().position(), {11, 0, 2});
    root.transform().setEulerAngles({0, 90, 0});
    expectNear(grandchild.transform().position(), {12, 0, -1});
    expectNear(grandchild.transform().forward(), {1, 0, 0});
    child.transform().setLocalScale({2, 2, 2});
    expectNear(grandchild.transform().position(), {12, 0, -2});
    expectNear(grandchild.transform().lossyScale(), {2, 2, 2});
    // The child's pose, read after the grandchild's, is worked out from the same parent.
    expectNear(child.transform().position(), {12, 0, 0});
}

TEST(Transform, TheWorldVersionMovesOnlyWhenTheWorldPoseMay) {
    TestEngine t;
    GameObject& root = t.engine->createObject("Root");
    GameObject& child = root.addChild(std::make_unique<GameObject>(*t.engine, "Child"));
    root.transform().setPosition({1, 2, 3});
    root.transform().setEulerAngles({0, 30, 0});
    child.transform().position();
    const std::uint64_t rootAt = root.transform().worldVersion(), childAt = child.transform().worldVersion();

    // Writing back what it holds (a body at rest after a step) is no move.
    root.transform().setPosition(root.transform().position());
    root.transform().setLocalRotation(root.transform().localRotation());
    root.transform().setLocalScale({1, 1, 1});
    t.engine->frame(1.0 / 60);
    EXPECT_EQ(root.transform().worldVersion(), rootAt);
    EXPECT_EQ(child.transform().worldVersion(), childAt);

    root.transform().translate({0, 1, 0});
    EXPECT_GT(root.transform().worldVersion(), rootAt);
    EXPECT_GT(child.transform().worldVersion(), childAt);
    const std::uint64_t rootMoved = root.transform().worldVersion();
    child.transform().setLocalPosition({0, 0, 1});
    EXPECT_EQ(root.transform().worldVersion(), rootMoved) << "a child's move leaves its parent be";
}

}  // namespace
}  // namespace freerun::test
