/*
 * Exercises the physics world through a running engine: forces, moved transforms, recovery from
 * NaN, ray casts, trigger and contact callbacks, and the mesh and compound colliders. World
 * gathers the building blocks, and each of its steps is one 0.02 s frame. ContactLog, put on an
 * object, turns callbacks into lines of text, so that a test can compare whole sequences; its
 * onStepDo hook lets a test act from inside the step rather than between frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CompoundBoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/CarFixture.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

/// Writes the contacts its object is told about as "enter Other", "stay Other", ...
class ContactLog final : public Behaviour<ContactLog> {
public:
    static const FieldTable& fields() {
        static const FieldTable table = FieldTable::of<ContactLog>("ContactLog", [](auto&) {});
        return table;
    }
    std::vector<std::string> seen;
    // May be empty, in which case the step does nothing. It is called from onStep, so pushes made
    // in it come before that step's integration.
    std::function<void(ContactLog&)> onStepDo;

protected:
    void onStep() override {
        if (onStepDo) onStepDo(*this);
    }
    void onTriggerEnter(Collider& o) override { seen.push_back("enter " + o.gameObject().name()); }
    void onTriggerStay(Collider& o) override { seen.push_back("stay " + o.gameObject().name()); }
    void onTriggerExit(Collider& o) override { seen.push_back("exit " + o.gameObject().name()); }
    // Ends of solid contacts are written "left", apart from the "exit" of triggers. Solid starts
    // and stays are not logged, so a resting crate leaves the list empty.
    void onCollisionExit(Collider& o) override { seen.push_back("left " + o.gameObject().name()); }
};

struct World {
    TestEngine t;
    PhysicsWorld& physics = PhysicsWorld::of(*t.engine);

    GameObject& object(const std::string& name, Vec3 at, GameObject* parent = nullptr) {
        return t.object(name, at, parent);
    }
    template <class C>
    C& add(GameObject& o) {
        return TestEngine::add<C>(o);
    }
    BoxCollider& box(GameObject& o, Vec3 size, bool trigger = false) {
        auto& b = add<BoxCollider>(o);
        b.size = size;
        b.isTrigger = trigger;
        return b;
    }
    Rigidbody& floatingBody(GameObject& o, float mass) {
        auto& body = add<Rigidbody>(o);
        body.mass = mass;
        body.useGravity = false;
        body.angularDrag = 0;
        return body;
    }
    void steps(int n) { t.frames(n, 0.02); }
};

TEST(PhysicsWorld, PushesActAtTheNextIntegrationAndAccelerationIgnoresTheMass) {
    for (float mass : {0.5f, 1200.0f}) {
        World w;
        GameObject& o = w.object("Body", {0, 10, 0});
        Rigidbody& body = w.floatingBody(o, mass);
        w.box(o, {1, 1, 1});
        auto& log = w.add<ContactLog>(o);
        // Starts away from zero, so the check for a zero velocity fails if the step hook never
        // ran.
        Vec3 seenAfterPush{-1, -1, -1};
        log.onStepDo = [&](ContactLog&) {
            body.addForce({0, 0, 10}, ForceMode::Acceleration);
            body.addForce({mass * 5, 0, 0}, ForceMode::Force);
            seenAfterPush = body.velocity();
        };
        w.steps(1);
        EXPECT_EQ(seenAfterPush, Vec3(0, 0, 0)) << "mass " << mass;
        // One step of 0.02 s: 10 m/s² gives 0.2 m/s along z for both masses. Along x the force is
        // mass × 5, and dividing by the mass leaves 5 m/s², so 0.1 m/s.
        EXPECT_NEAR(body.velocity().z, 10 * 0.02f, 1e-5) << "mass " << mass;
        EXPECT_NEAR(body.velocity().x, 5 * 0.02f, 1e-5) << "mass " << mass;
    }
}

TEST(PhysicsWorld, ATurnOrMoveOfTheTransformGoesIntoTheBody) {
    World w;
    GameObject& o = w.object("Body", {0, 10, 0});
    Rigidbody& body = w.floatingBody(o, 1);
    w.box(o, {1, 1, 1});
    auto& log = w.add<ContactLog>(o);
    body.setVelocity({0, 0, 1});
    log.onStepDo = [&](ContactLog& l) { l.transform().rotate({0, 1, 0}, 90); };
    w.steps(1);
    // Cleared so that the next step makes no further turn: the yaw must stay at 90, showing that
    // the body took the rotation over and does not write its old one back.
    log.onStepDo = nullptr;
    EXPECT_NEAR(o.transform().eulerAngles().y, 90, 1e-3);
    w.steps(1);
    EXPECT_NEAR(o.transform().eulerAngles().y, 90, 1e-3);

    o.transform().setPosition({5, 10, 5});
    w.steps(1);
    EXPECT_NEAR(o.transform().position().x, 5, 1e-4);
    // The step still moves the body after the teleport: 1 m/s for 0.02 s adds 0.02 to z. The
    // velocity stays along world z although the body was turned by 90 degrees.
    EXPECT_NEAR(o.transform().position().z, 5 + 0.02f, 1e-4);
    EXPECT_NEAR(body.velocity().z, 1, 1e-5) << "a move keeps the velocity";
}

// A NaN force, velocity or teleport used to spread through the step and leave the car at NaN.
TEST(PhysicsWorld, ABodyThatGoesNonFiniteIsPutBackAtRestAtItsLastGoodPoseAndCounted) {
    World w;
    GameObject& o = w.object("Ball", {0, 5, 0});
    w.box(o, {1, 1, 1});
    Rigidbody& body = w.floatingBody(o, 1);
    body.setVelocity({1, 0, 0});
    w.t.frames(5);
    // Stays the reference for all four breakages: the first reset leaves the ball at rest here,
    // and without gravity it does not move between rounds.
    const Vec3 good = o.transform().position();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    const std::function<void()> breakages[] = {
        [&] { body.addForce({nan, 0, 0}, ForceMode::Force); },
        [&] { body.setAngularVelocity({0, std::numeric_limits<float>::infinity(), 0}); },
        [&] { body.setPosition({nan, 0, 0}); },
        [&] { o.transform().setPosition({0, nan, 0}); },
    };
    int resets = 0;
    for (const auto& breakIt : breakages) {
        breakIt();
        w.t.frames(1);
        EXPECT_EQ(w.physics.nonFiniteResets(), ++resets);
        EXPECT_NEAR((o.transform().position() - good).magnitude(), 0, 1e-4);
        EXPECT_EQ(body.velocity(), (Vec3{}));
        EXPECT_EQ(body.angularVelocity(), (Vec3{}));
    }
    int warnings = 0;
    for (const std::string& line : w.t.engine->log().lines())
        warnings += line == "physics: /Ball went non-finite (NaN or infinite); put back at rest at its last good pose";
    EXPECT_EQ(warnings, 1) << "one warning for the body, however often it breaks";
}

TEST(PhysicsWorld, RaysHitTheNearestColliderButNotIgnoredLayersOrWhatTheyStartIn) {
    World w;
    w.box(w.object("Ground", {0, -0.5f, 0}), {100, 1, 100});
    GameObject& shelf = w.object("Shelf", {0, 2, 0});
    // The shelf spans y 1.9 to 2.1: from y = 3 the ray needs 0.9 m to reach it, so 10 m hits and
    // 0.5 m falls short. From 1.5, below the shelf, 1.49 and 1.51 m bracket the ground at 0.
    w.box(shelf, {1, 0.2f, 1});
    GameObject& around = w.object("Around", {0, 5, 0});
    w.box(around, {2, 2, 2});

    struct Case {
        Vec3 from;
        float length;
        const char* hits;  // null: nothing
    } cases[] = {
        {{0, 3, 0}, 10, "Shelf"},
        {{0, 3, 0}, 0.5f, nullptr},   // too short to reach
        {{3, 3, 0}, 10, "Ground"},    // beside the shelf
        {{0, 5, 0}, 10, "Shelf"},     // starts inside Around, which does not count
        {{0, 1.5f, 0}, 1.49f, nullptr},
        {{0, 1.5f, 0}, 1.51f, "Ground"},
    };
    for (const Case& c : cases) {
        // No frame has run since the colliders were added, so the query itself has to see the
        // current state; the layer and active changes further down are tested the same way.
        auto hit = w.physics.raycast(c.from, {0, -1, 0}, c.length);
        std::string from = std::to_string(c.from.x) + "," + std::to_string(c.from.y);
        if (!c.hits) {
            EXPECT_FALSE(hit) << from << " hit " << hit->collider->gameObject().name();
            continue;
        }
        ASSERT_TRUE(hit) << from;
        EXPECT_EQ(hit->collider->gameObject().name(), c.hits) << from;
    }

    shelf.setLayer(w.t.engine->project().layerIndex("Ignore Raycast"));
    EXPECT_EQ(w.physics.raycast({0, 3, 0}, {0, -1, 0}, 10)->collider->gameObject().name(), "Ground");
    // Back on layer 0 first, so that the next ray passes the shelf because it is inactive and not
    // because of its layer.
    shelf.setLayer(0);
    shelf.setActive(false);
    EXPECT_EQ(w.physics.raycast({0, 3, 0}, {0, -1, 0}, 10)->collider->gameObject().name(), "Ground");
    auto exact = w.physics.raycast({0, 3, 0}, {0, -1, 0}, 10);
    EXPECT_NEAR(exact->distance, 3, 1e-4);
    EXPECT_NEAR(exact->normal.y, 1, 1e-4);
}

TEST(PhysicsWorld, TriggersReportEnterStayAndExitToBothSides) {
    World w;
    GameObject& volume = w.object("Volume", {0, 0, 0});
    w.box(volume, {4, 4, 4}, true);
    auto& volumeLog = w.add<ContactLog>(volume);
    GameObject& mover = w.object("Mover", {0, 0, -5});
    Rigidbody& body = w.floatingBody(mover, 1);
    w.box(mover, {1, 1, 1});
    auto& moverLog = w.add<ContactLog>(mover);
    GameObject& fixedNeighbour = w.object("Wall", {1.5f, 0, 1});
    w.box(fixedNeighbour, {1, 1, 1});  // fixed inside the fixed volume, beside the path: never reported

    body.setVelocity({0, 0, 10});  // 0.2 m a step: in at about 0.25 s, out at about 0.75 s
    w.steps(60);
    ASSERT_FALSE(volumeLog.seen.empty());
    EXPECT_EQ(volumeLog.seen.front(), "enter Mover");
    EXPECT_EQ(volumeLog.seen.back(), "exit Mover");
    std::size_t stays = std::count(volumeLog.seen.begin(), volumeLog.seen.end(), "stay Mover");
    // With the first line an enter and the last an exit, this sum leaves room for nothing but
    // stays of the mover; a line about the wall would break it.
    EXPECT_EQ(stays + 2, volumeLog.seen.size()) << "only the mover, and stays between enter and exit";
    EXPECT_GT(stays, 10u);
    EXPECT_EQ(moverLog.seen.front(), "enter Volume");
    EXPECT_EQ(moverLog.seen.back(), "exit Volume");
}

TEST(PhysicsWorld, AColliderSwitchedOffLeavesWithoutAnExitAndReentersOnReturn) {
    World w;
    GameObject& volume = w.object("Volume", {0, 0, 0});
    w.box(volume, {4, 4, 4}, true);
    auto& log = w.add<ContactLog>(volume);
    GameObject& visitor = w.object("Visitor", {0, 0, 0});
    w.floatingBody(visitor, 1);
    w.box(visitor, {1, 1, 1});
    w.steps(3);
    visitor.setActive(false);
    w.steps(3);
    visitor.setActive(true);
    w.steps(2);
    // Three steps give one enter and two stays. The three steps while inactive add nothing, not
    // even an exit, and the return starts over with an enter.
    EXPECT_EQ(log.seen, (std::vector<std::string>{"enter Visitor", "stay Visitor", "stay Visitor",
                                                   "enter Visitor", "stay Visitor"}));
}

TEST(PhysicsWorld, ATriggerRidingOnABodyMeetsFixedTriggersButNotItsOwnBody) {
    World w;
    GameObject& volume = w.object("Volume", {0, 0, 10});
    w.box(volume, {4, 4, 4}, true);
    auto& volumeLog = w.add<ContactLog>(volume);
    GameObject& car = w.object("Car", {0, 0, 0});
    Rigidbody& body = w.floatingBody(car, 1);
    w.box(car, {1, 1, 1});
    GameObject& sensor = w.object("Sensor", {0, 0, 0}, &car);
    w.box(sensor, {2, 2, 2}, true);
    auto& sensorLog = w.add<ContactLog>(sensor);
    // The 2 m sensor encloses the car's own 1 m box, and the volume starts at z = 8, out of reach,
    // so two steps at rest must log nothing.
    w.steps(2);
    EXPECT_TRUE(sensorLog.seen.empty()) << sensorLog.seen.front();
    body.setVelocity({0, 0, 20});
    // At 20 m/s, 30 steps cover 12 m. The sensor reaches 1 m ahead, so it meets the volume once
    // the car is at z = 7.
    w.steps(30);
    EXPECT_NE(std::find(volumeLog.seen.begin(), volumeLog.seen.end(), "enter Sensor"), volumeLog.seen.end());
    EXPECT_NE(std::find(sensorLog.seen.begin(), sensorLog.seen.end(), "enter Volume"), sensorLog.seen.end());
}

TEST(PhysicsWorld, FixedCollidersJoiningInABigBatchMeetWhatAlreadyRestsInThem) {
    World w;
    GameObject& crate = w.object("Crate", {0, 0, 0});
    w.floatingBody(crate, 1);
    w.box(crate, {1, 1, 1});
    w.steps(5);
    // A scene's worth of fixed boxes, one of them a block the resting crate sinks into.
    for (int i = 0; i < 100; ++i) w.box(w.object("Wall" + std::to_string(i), {10.0f + 3.0f * static_cast<float>(i), 0, 0}), {1, 1, 1});
    // The block's top is at y = -0.2 and the crate's underside at -0.5, so they overlap by 0.3 m.
    // The crate floats without gravity, so its rise has to come from this contact.
    w.box(w.object("Block", {0, -2.2f, 0}), {4, 4, 4});
    w.steps(20);
    EXPECT_GT(crate.transform().position().y, 0.05f) << "pushed out of the block";
}

TEST(PhysicsWorld, SolidContactsReportTheirEnd) {
    World w;
    GameObject& floor = w.object("Floor", {0, -0.5f, 0});
    w.box(floor, {10, 1, 10});
    auto& floorLog = w.add<ContactLog>(floor);
    GameObject& crate = w.object("Crate", {0, 0.5f, 0});
    Rigidbody& body = w.add<Rigidbody>(crate);
    w.box(crate, {1, 1, 1});
    w.steps(10);
    EXPECT_TRUE(floorLog.seen.empty());
    body.setVelocity({0, 8, 0});
    w.steps(5);
    EXPECT_EQ(floorLog.seen, std::vector<std::string>{"left Crate"});
}

TEST(PhysicsWorld, ACarRestsAndDrivesOnATriangleMesh) {
    CarFixture f;
    f.ground->setActive(false);
    auto& road = f.object<MeshCollider>("Road");
    // Both index triples are ordered so that the cross product of their edges points up. The two
    // triangles share the diagonal x = z.
    road.setMesh({{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}}, {0, 2, 1, 0, 3, 2});
    f.settle(2);
    EXPECT_TRUE(f.frontRight().isGrounded());
    EXPECT_NEAR(f.car->transform().position().y, 0.068f, 0.01f);
    for (WheelCollider* wheel : f.wheels) wheel->motorTorque = 500;
    f.steps(100);
    EXPECT_GT(f.car->transform().position().z, 3);
    EXPECT_GT(f.car->transform().up().y, 0.999f);
    // The point (10, 10) lies exactly on the diagonal the two triangles share, so the ray must not
    // slip between them.
    auto hit = PhysicsWorld::of(*f.world.engine).raycast({10, 5, 10}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &road);
}

TEST(PhysicsWorld, ASetOfTurnedBoxesIsOneFixedColliderThatHoldsBodiesAndMeetsRays) {
    World w;
    // The last three numbers are half extents: 0.5 around a centre at y = -0.5 puts the slab's top
    // at 0, and a 1 m crate on it rests at 0.5. The turn about y leaves that height as it is.
    OrientedBox slab{{0, -0.5f, 0}, Quat::euler({0, 30, 0}), {5, 0.5f, 5}};
    OrientedBox diamond{{20, 0, 0}, Quat::euler({0, 0, 45}), {1, 1, 1}};
    OrientedBox flat{{40, 0, 0}, {}, {1, 0, 1}};
    auto boxes = PreparedBoxes::build({slab, diamond, flat});
    EXPECT_EQ(boxes->size(), 2u) << "a box with no height is left out";
    GameObject& rails = w.object("Rails", {});
    w.add<CompoundBoxCollider>(rails).setBoxes(boxes);

    GameObject& crate = w.object("Crate", {1, 2, 1});
    w.box(crate, {1, 1, 1});
    auto& body = w.add<Rigidbody>(crate);
    body.mass = 100;
    w.steps(150);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f) << "rests on the turned slab";
    EXPECT_LT(body.velocity().magnitude(), 0.01f);

    auto top = w.physics.raycast({20, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(top);
    // Half extents of 1 turned by 45 degrees put the corner √(1² + 1²) ≈ 1.414 above the centre at
    // y = 0.
    EXPECT_NEAR(top->point.y, std::sqrt(2.0f), 1e-3f) << "the diamond's upper corner";
    EXPECT_EQ(top->collider, rails.getComponent<CompoundBoxCollider>());
    EXPECT_FALSE(w.physics.raycast({40, 5, 0}, {0, -1, 0}, 10));

    // Under a moving body the boxes still stand where they are.
    GameObject& cart = w.object("Cart", {0, 10, 0});
    w.floatingBody(cart, 10).setVelocity({5, 0, 0});
    GameObject& rider = w.object("Rider", {}, &cart);
    w.add<CompoundBoxCollider>(rider).setBoxes(PreparedBoxes::build({{{0, 0, 0}, {}, {1, 1, 1}}}));
    w.steps(10);
    auto still = w.physics.raycast({0, 20, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(still);
    // The cart stays at y = 10 without gravity, and the rider's half height of 1 puts the top at
    // 11.
    EXPECT_NEAR(still->point.y, 11, 1e-3f);
}

}  // namespace
}  // namespace freerun::test
