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
#include "tests/support/ShippedStarts.h"

namespace freerun::test {
namespace {

/// The shipped FreeRun6 scene with its FC car, which each case puts at a start, among the scene's
/// own traffic groups. The flow is off: its cars would run into the car put down in their lane,
/// stop in its way, and set off the volumes any car does, switching the groups on at random.
class StartsOnTheRoads : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        registry = new ComponentRegistry;
        registerPlatformComponents(*registry);
        registerGameComponents(*registry);
        engine = new Engine(readProjectFile(FREERUN_CONTENT_DIR "/project.json"), *registry, FREERUN_CONTENT_DIR);
        engine->store().saveInt("TrafficDensity", 0);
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
        auto hit = PhysicsWorld::of(*engine).raycast(at + Vec3{0, 1, 0}, {0, -1, 0}, 3);
        if (!hit) return false;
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
    for (const ShippedStart& start : shippedStarts) {
        SCOPED_TRACE(start.name);
        engine->keyboard().setKey("Z", false);
        body->setPosition(start.position);
        body->setRotation(Quat::euler(start.rotation));
        body->setVelocity({});
        body->setAngularVelocity({});
        steps(50);
        Vec3 rest = car->transform().position();
        EXPECT_LT((rest - start.position).magnitude(), 0.5f) << "rests at " << rest.x << ", " << rest.y << ", " << rest.z;
        EXPECT_GT(car->transform().up().y, 0.99f);

        engine->keyboard().setKey("Z", true);
        float travelled = 0;
        Vec3 last = rest;
        bool stayed = true;
        for (int i = 0; i < 2000 && travelled < 500 && stayed; ++i) {
            steps(1);
            Vec3 now = car->transform().position();
            travelled += (now - last).magnitude();
            last = now;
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
