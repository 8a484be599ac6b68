/*
 * Checks where the chase camera stands and which way it faces in each view, beside walls, and as
 * the car turns or jumps. The fixture sets a car and a camera up in a test engine; a test then
 * changes one of them, runs frames and reads the camera's transform. Nothing moves the camera
 * until a frame has run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/render/ChaseCamera.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

/// A car standing at the origin facing +z, and the chase camera on it.
class Chase : public ::testing::Test {
protected:
    Chase() {
        car.setTag("Player");
        // Without lag the camera is in its place after a single frame, which most tests rely on;
        // the lag test sets its own.
        camera.followLag = 0;
    }
    /// A solid box (or a trigger volume) of `size` at `at`.
    void wall(Vec3 at, Vec3 size, bool trigger = false) {
        auto& box = TestEngine::add<BoxCollider>(t.object("Wall", at));
        box.size = size;
        box.isTrigger = trigger;
    }
    // Degrees from +z, growing towards +x: a forward of (1, 0, 0) gives 90. Straight back may come
    // out as 180 or -180, so that check takes the absolute value.
    float yaw() const {
        Vec3 f = camera.transform().forward();
        return std::atan2(f.x, f.z) * 180 / 3.14159265f;
    }
    float distanceToCar() const { return (camera.transform().position() - car.transform().position()).magnitude(); }

    TestEngine t;
    GameObject& car = t.object("Car");
    ChaseCamera& camera = TestEngine::add<ChaseCamera>(t.object("Camera"));
};

TEST_F(Chase, StandsBehindAndAboveTheCarOrOnItsBonnet) {
    t.frames(1);
    EXPECT_NEAR(distanceToCar(), std::hypot(8.0f, 3.0f), 1e-3);
    EXPECT_NEAR(camera.transform().position().z, -8, 1e-3);

    camera.nextView();
    t.frames(1);
    EXPECT_EQ(camera.view, ChaseCamera::View::FarChase);
    EXPECT_NEAR(camera.transform().position().z, -8 * 1.8f, 1e-3);

    camera.nextView();
    t.frames(1);
    EXPECT_EQ(camera.view, ChaseCamera::View::Bonnet);
    EXPECT_NEAR(camera.transform().position().y, 1.1f, 1e-3);
    EXPECT_NEAR(camera.transform().position().z, 0.8f, 1e-3);
    EXPECT_NEAR(yaw(), 0, 1e-3);

    camera.lookBack = true;
    t.frames(1);
    EXPECT_NEAR(std::abs(yaw()), 180, 1e-3) << "looking back from the bonnet";
    // lookBack is still on as the views wrap round to the first, so the camera stands at z = 8 and
    // not -8.
    camera.nextView();
    t.frames(1);
    EXPECT_EQ(camera.view, ChaseCamera::View::Chase);
    EXPECT_NEAR(camera.transform().position().z, 8, 1e-3) << "looking back, the view stands ahead of the car";
}

TEST_F(Chase, PullsInRatherThanStandBehindAWall) {
    // Half a metre thick about z = -4, between the car and the usual place at z = -8.
    wall({0, 2, -4}, {6, 6, 0.5f});
    t.frames(1);
    EXPECT_LT(camera.transform().position().z, 0);
    EXPECT_GT(camera.transform().position().z, -4) << "in front of the wall, between it and the car";
    EXPECT_LT(distanceToCar(), 4.5f);
}

TEST_F(Chase, SeesThroughTriggerVolumes) {
    wall({0, 2, -4}, {6, 6, 0.5f}, true);
    t.frames(1);
    EXPECT_NEAR(camera.transform().position().z, -8, 1e-3);
}

TEST_F(Chase, SwingsRoundAfterTheCarWithALag) {
    camera.followLag = 0.12f;
    // Lets the camera take its place behind the unturned car, so that the turn is what it lags
    // behind.
    t.frames(1, 1.0 / 60);
    car.transform().setEulerAngles({0, 40, 0});
    t.frames(1, 1.0 / 60);
    EXPECT_GT(yaw(), 1);
    EXPECT_LT(yaw(), 20) << "most of the turn is still to come";
    // One second is over eight times the lag of 0.12.
    t.frames(60, 1.0 / 60);
    EXPECT_NEAR(yaw(), 40, 0.1f);

    // The lag is still 0.12, so only the jump in position explains a swing of 100 degrees in one
    // frame.
    car.transform().setPosition({500, 0, 0});
    car.transform().setEulerAngles({0, -60, 0});
    t.frames(1, 1.0 / 60);
    EXPECT_NEAR(yaw(), -60, 1e-3) << "a jump to a start swings it round at once";
}

}  // namespace
}  // namespace freerun::test
