/*
 * Checks the poses drawn between physics steps against the poses the game logic reads. GlidingBox
 * sets a body moving at constant speed with a child attached, and the tests advance it by frames
 * of a chosen length. They then ask either the body or Interpolation for a pose at a given share
 * of a step. Teleported, kinematic and bodiless objects are covered too, as is the share itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Interpolation.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

/// A box gliding along +x at 6 m/s with nothing to stop it, stepped every 0.02 s.
struct GlidingBox {
    // Must stay the first member: the references below are initialised in declaration order from
    // objects this engine creates.
    TestEngine t;
    GameObject& box = t.object("Box", {0, 10, 0});
    Rigidbody& body = TestEngine::add<Rigidbody>(box);
    GameObject& badge = t.object("Badge", {0, 1, 2}, &box);

    GlidingBox() {
        PhysicsWorld::of(*t.engine);
        TestEngine::add<BoxCollider>(box);
        body.useGravity = false;
        body.drag = 0;
        t.frames(1, 0.02);
        body.setVelocity({6, 0, 0});
        // The spin turns the box under its badge, so the child test depends on rotation as well as
        // position.
        body.setAngularVelocity({0, 1, 0});
    }
    float share() const { return t.engine->time().stepShare(); }
    BodyPose drawn(const GameObject& o) const { return Interpolation::poseOf(o.transform(), share()); }
};

// At 6 m/s a 1/60 s frame covers 0.1 m, while a 0.02 s step covers 0.12 m. Thirty frames span 25
// steps, so the transform stands still in some frames and jumps 0.12 m in others.
TEST(Interpolation, FramesBetweenStepsSeeTheBodyMoveEvenly) {
    GlidingBox g;
    g.t.frames(3, 1.0 / 60);
    float lastDrawn = g.drawn(g.box).position.x;
    float lastTransform = g.box.transform().position().x;
    float shortestJump = 1e9f, longestJump = 0;
    for (int i = 0; i < 30; ++i) {
        g.t.frames(1, 1.0 / 60);
        const float drawn = g.drawn(g.box).position.x;
        EXPECT_NEAR(drawn - lastDrawn, 0.1f, 1e-3f) << "frame " << i;
        lastDrawn = drawn;
        const float jump = g.box.transform().position().x - lastTransform;
        shortestJump = std::min(shortestJump, jump);
        longestJump = std::max(longestJump, jump);
        lastTransform = g.box.transform().position().x;
    }
    EXPECT_LT(shortestJump, 0.01f) << "some frames have no step";
    EXPECT_GT(longestJump, 0.11f) << "the body itself moves a whole step at a time";
}

TEST(Interpolation, ADrawnPoseLiesBetweenTheLastTwoStepsAndTheLogicKeepsItsOwn) {
    GlidingBox g;
    g.t.frames(3, 0.02);
    const Vec3 after = g.box.transform().position();
    EXPECT_EQ(g.body.drawnPose(1).position, after);
    // Share 0 is the pose one step back, 6 × 0.02 = 0.12 m behind; share 0.5 is half of that.
    EXPECT_NEAR(g.body.drawnPose(0).position.x, after.x - 0.12f, 1e-4f);
    EXPECT_NEAR(g.body.drawnPose(0.5f).position.x, after.x - 0.06f, 1e-4f);
    EXPECT_EQ(g.box.transform().position(), after) << "drawing reads, never writes";
}

TEST(Interpolation, AChildIsDrawnWhereTheBodyCarriesIt) {
    GlidingBox g;
    g.t.frames(5, 0.02);
    for (float share : {0.0f, 0.3f, 1.0f}) {
        const BodyPose body = g.body.drawnPose(share);
        const BodyPose badge = Interpolation::poseOf(g.badge.transform(), share);
        // Undoing the body's rotation brings the offset back into its own axes, where it must
        // equal the badge's local position (0, 1, 2) at any share.
        Vec3 onBody = body.rotation.inverse() * (badge.position - body.position);
        EXPECT_NEAR(onBody.y, 1, 1e-4f);
        EXPECT_NEAR(onBody.z, 2, 1e-4f);
        EXPECT_NEAR(onBody.x, 0, 1e-4f);
    }
}

TEST(Interpolation, TeleportedKinematicAndBodilessObjectsAreDrawnWhereTheyAre) {
    GlidingBox g;
    g.t.frames(3, 0.02);
    g.box.transform().setPosition({500, 10, 0});
    EXPECT_EQ(g.body.drawnPose(0).position, (Vec3{500, 10, 0})) << "no streak back to the old place";

    g.t.frames(1, 0.02);
    g.body.isKinematic = true;
    EXPECT_EQ(g.body.drawnPose(0).position, g.box.transform().position());

    GameObject& post = g.t.object("Post", {3, 0, 3});
    EXPECT_EQ(Interpolation::poseOf(post.transform(), 0.5f).position, (Vec3{3, 0, 3}));
}

TEST(Interpolation, TheStepShareIsWhatTheNextStepHasBanked) {
    TestEngine t;
    t.frames(1, 0.03);
    // One 0.02 s step runs out of the 0.03 s frame, leaving 0.01 s, half a step.
    EXPECT_NEAR(t.engine->time().stepShare(), 0.5f, 1e-4f);
    t.engine->time().setTimeScale(0);
    t.frames(3, 0.03);
    EXPECT_NEAR(t.engine->time().stepShare(), 0.5f, 1e-4f) << "a stopped game holds its pose";
}

}  // namespace
}  // namespace freerun::test
