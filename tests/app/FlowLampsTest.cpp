#include <gtest/gtest.h>

#include <map>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/traffic/TrafficFlow.h"
#include "tests/support/ShippedScene.h"

namespace freerun::test {
namespace {

/// The lamps of one flow car, found by their objects' names.
struct Lamps {
    GameObject* car = nullptr;
    MeshRenderer* brake = nullptr;
    MeshRenderer* left = nullptr;
    MeshRenderer* right = nullptr;
};

std::map<GameObject*, Lamps> lampsOfTheFlowsCars(Engine& engine) {
    std::map<GameObject*, Lamps> found;
    for (MeshRenderer* r : engine.findAll<MeshRenderer>()) {
        GameObject* car = r->gameObject().parent();
        if (!car) continue;
        const std::string& name = r->gameObject().name();
        Lamps& lamps = found[car];
        lamps.car = car;
        if (name == "BrakeLights") lamps.brake = r;
        else if (name == "SignalLeft") lamps.left = r;
        else if (name == "SignalRight") lamps.right = r;
    }
    std::erase_if(found, [](const auto& entry) { return !entry.second.brake; });
    return found;
}

// The flow lights each car's brake lamps while it brakes and blinks its indicators while it
// signals, showing and hiding the lamps' renderers: the lamp objects stay on throughout, so no
// switch makes the engine gather its lists again. Checked against the flow's own state on the
// cars within 350 m of the camera, which it places every step (farther ones every few).
TEST(FlowLamps, BrakeLampsAndIndicatorsFollowTheCarsWithoutSwitchingObjects) {
    ShippedScene run("FreeRun6", {{"TrafficDensity", 3, true}});
    const TrafficFlow* flow = run.engine->findAll<TrafficFlow>().front();
    int braking = 0, blinkedOn = 0, blinkedOff = 0, checked = 0;
    for (int frame = 0; frame < 600; ++frame) {
        run.engine->frame(1.0 / 50);
        if (frame < 100 || frame % 5 != 0) continue;
        const auto lamps = lampsOfTheFlowsCars(*run.engine);
        const Vec3 eye = Camera::main(*run.engine)->transform().position();
        for (const FlowCar& car : flow->model()->cars()) {
            const Vec3 at = flow->model()->poseOf(car).position;
            if ((at - eye).magnitude() > 350) continue;
            for (const auto& [object, l] : lamps) {
                if (!object->activeSelf() || (object->transform().position() - at).magnitude() > 1e-3f) continue;
                ASSERT_TRUE(l.brake->gameObject().activeSelf() && l.left->gameObject().activeSelf() &&
                            l.right->gameObject().activeSelf())
                    << object->path() << ": a lamp object was switched off";
                ++checked;
                EXPECT_EQ(l.brake->shown, car.braking() || car.knocked) << object->path();
                if (car.braking()) ++braking;
                EXPECT_FALSE(l.left->shown && car.signal >= 0) << object->path() << " blinks left without signalling";
                EXPECT_FALSE(l.right->shown && car.signal <= 0) << object->path() << " blinks right without signalling";
                if (car.signal != 0) ++((car.signal < 0 ? l.left : l.right)->shown ? blinkedOn : blinkedOff);
            }
        }
    }
    EXPECT_GT(checked, 1000);
    EXPECT_GT(braking, 0) << "some car braked in heavy traffic";
    EXPECT_GT(blinkedOn, 0) << "an indicator was lit";
    EXPECT_GT(blinkedOff, 0) << "and dark between blinks";
}

}  // namespace
}  // namespace freerun::test
