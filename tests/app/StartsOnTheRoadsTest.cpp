/*
 * Puts one car at each listed start in turn, lets it settle, then drives it and checks that it
 * keeps to the road for 500 m. The suite loads the project and its scene once and runs all the
 * starts in that same engine, so the car, the keyboard and the traffic carry their state from one
 * start to the next, and the loop must reset what would disturb it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneLoader.h"
#include "script/GameComponents.h"

namespace freerun::test {
namespace {

/// Every place a run can put the player's car: the course starts, the old spawners' starts and
/// the extra traffic car's spot.
struct Start {
    // Labels failures and also picks the traffic: the test looks for an object of this name under
    // /Traffic, and a start without one skips the traffic check.
    const char* name;
    Vec3 position;
    // Angles need not lie within one turn: a yaw of 391 faces the same way as 31, and -267 the
    // same way as 93.
    Vec3 rotation;  // Euler degrees
};

const Start starts[] = {
    {"CCtoSouth", {460, 70.77f, -5.7f}, {0, 90, 0}},
    {"CCtoUrbanLoop", {232.4f, 66.395f, 28}, {0, -90, 0}},
    {"NCtoCentral", {2018, 156.02f, -1609}, {0, -90, 0}},
    {"NCtoSouth", {1049.77f, 155.592f, -1622.59f}, {0, -267, 0}},
    {"East", {-3495, 201.96f, 638}, {0, 152, 0}},
    {"SCtoBay", {4212, 169, 2259}, {0, 40, 0}},
    {"SCtoCC2", {5179.4f, 169.832f, 3493.8f}, {0, 221, 0}},
    {"NewCCtoUR", {-122.2f, 109.25f, 8262}, {0, 40, 0}},
    {"NewCCtoEx", {-227.27f, 224.22f, 6652.19f}, {0, 59, 0}},
    {"LoopToClock", {-1750.44f, 122.75f, 3607.5f}, {0, 391, 0}},
    {"LoopToCclock", {-1763.41f, 122.75f, 3538.58f}, {0, 215, 0}},
    {"BRtoCentral", {-1189, 68.09f, 8685}, {0, -90, 0}},
    {"BRtoNewCentral", {-3487.64f, 200.86f, 2204.04f}, {0, -37, 0}},
    {"NA1cc on", {361, 71.1f, -3.7f}, {0, 90, 0}},
    {"NA1cc off", {719.7f, 60.25f, 27.6f}, {0, -90, 0}},
    {"NA1nc on", {2333, 156.8f, -1610.3f}, {0, -90, 0}},
    {"NA1nc off", {794, 155.9f, -1610.82f}, {0, 96, 0}},
    {"NA1 east", {-4229.7f, 199.9f, 861}, {0, 90, 0}},
    {"NA1cc2 on", {-265, 113.9f, 8087}, {4, 40, 0}},
    {"NA1cc2 off", {-231, 224.5f, 6650}, {0, 60, 0}},
    {"NA1sc on", {4206, 170, 2273}, {0, 40, 0}},
    {"NA1sc off", {5133, 170.1f, 3438}, {0, -140, 0}},
    {"NA1ur on", {-874, 116.3f, 6495}, {-3.2f, 146, 0}},
    {"NA1ur off", {-731, 129.2f, 6215.2f}, {0, -35, 0}},
    {"NA1br on", {-1229, 68.2f, 8685}, {0, -90, 0}},
    {"NA1br off", {-6081, 161.45f, 2023}, {0, -91, 0}},
    {"CarSpawn", {-1, 0, 0}, {0, 0, 0}},
    {"STS_Spawn", {-2563, 122.14f, 3729}, {0, 52, 0}},
};

/// The shipped FreeRun6 scene with its FC car, which each case puts at a start.
class StartsOnTheRoads : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        registry = new ComponentRegistry;
        registerPlatformComponents(*registry);
        registerGameComponents(*registry);
        engine = new Engine(readProjectFile(FREERUN_CONTENT_DIR "/project.json"), *registry, FREERUN_CONTENT_DIR);
        engine->scenes().openNow("FreeRun6");
        engine->frame(0.02);
    }
    static void TearDownTestSuite() {
        delete engine;
        delete registry;
    }
    static void steps(int n) {
        for (int i = 0; i < n; ++i) engine->frame(0.02);
    }
    /// Whether a road deck lies under the car's origin.
    static bool onARoad(Vec3 at) {
        // The ray starts 1 m above the origin and is 3 m long, so it finds a deck down to 2 m
        // below the origin.
        auto hit = PhysicsWorld::of(*engine).raycast(at + Vec3{0, 1, 0}, {0, -1, 0}, 3);
        if (!hit) return false;
        // The collider may sit on a piece below the road object, so its ancestors are searched
        // too; a hit on anything else counts as off the road.
        for (GameObject* o = &hit->collider->gameObject(); o; o = o->parent())
            if (o->name() == "Expressway") return true;
        return false;
    }

    static inline ComponentRegistry* registry = nullptr;
    static inline Engine* engine = nullptr;
};

TEST_F(StartsOnTheRoads, ACarSettlesAtEachStartAndDrivesFiveHundredMetresOnTheRoadAmongTraffic) {
    GameObject* car = engine->find("/FC");
    ASSERT_NE(car, nullptr);
    Rigidbody* body = car->getComponent<Rigidbody>();
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        // The previous start ends with Z held and the car moving. Both must go, the key here and
        // the velocities below, or the car would not come to rest at its new place.
        engine->keyboard().setKey("Z", false);
        body->setPosition(start.position);
        body->setRotation(Quat::euler(start.rotation));
        body->setVelocity({});
        body->setAngularVelocity({});
        steps(50);
        Vec3 rest = car->transform().position();
        EXPECT_LT((rest - start.position).magnitude(), 0.5f) << "rests at " << rest.x << ", " << rest.y << ", " << rest.z;
        // An up.y of 0.99 allows a tilt of about 8 degrees, so a car resting at the pitch of the 4
        // degree start (cosine 0.998) still passes.
        EXPECT_GT(car->transform().up().y, 0.99f);

        engine->keyboard().setKey("Z", true);
        float travelled = 0;
        Vec3 last = rest;
        bool stayed = true;
        // At most 2000 frames, or 40 s, so a car that averages less than 12.5 m/s fails on
        // distance instead of looping forever.
        for (int i = 0; i < 2000 && travelled < 500 && stayed; ++i) {
            steps(1);
            Vec3 now = car->transform().position();
            travelled += (now - last).magnitude();
            last = now;
            // Looks for the road on every tenth frame, 0.2 s apart. A miss ends the loop at once,
            // so the failure message gives the place where it was found.
            if (i % 10 == 0) stayed = onARoad(now);
        }
        EXPECT_TRUE(stayed) << "left the road at " << last.x << ", " << last.y << ", " << last.z << " after "
                            << travelled << " m";
        EXPECT_GE(travelled, 500);

        // From a course start the player meets its group of traffic well within a minute.
        if (GameObject* group = engine->find(std::string("/Traffic/") + start.name)) {
            int on = 0;
            for (auto& trafficCar : group->children()) on += trafficCar->activeSelf() ? 1 : 0;
            EXPECT_GE(on, 4) << "traffic cars on after " << travelled << " m";
        }
    }
    engine->keyboard().setKey("Z", false);
    EXPECT_EQ(PhysicsWorld::of(*engine).nonFiniteResets(), 0) << "the guard against NaN must never be needed";
}

}  // namespace
}  // namespace freerun::test
