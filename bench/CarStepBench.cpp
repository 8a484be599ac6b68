// One physics step of a flat world with 1, 16 and 128 cars on four wheel colliders: driven by
// touchDRIVE2 (at its top speed, every other car steering), and the same bodies and wheels with no
// game component, their wheels given the same motor torque and every other car's front wheels a
// steer angle. The ratio of the two is the game's cost per step.
#include <benchmark/benchmark.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/ui/Toggle.h"
#include "script/run/touchDRIVE2.h"

namespace freerun {
namespace {

template <class C>
C& add(GameObject& o) {
    return static_cast<C&>(o.addComponent(std::make_unique<C>()));
}

GameObject& child(GameObject& parent, const std::string& name, Vec3 at) {
    auto o = std::make_unique<GameObject>(parent.engine(), name);
    o->transform().setLocalPosition(at);
    return parent.addChild(std::move(o));
}

struct CarWorld {
    ComponentRegistry registry;
    Engine engine{Project{}, registry, ""};
    Toggle* mid = nullptr;
    Toggle* off = nullptr;

    CarWorld(int cars, bool driven) {
        engine.openScene(std::make_unique<Scene>("Bench", 0));
        GameObject& ground = engine.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        add<BoxCollider>(ground).size = {4000, 1, 4000};
        GameObject& hud = engine.createObject("HUD");
        mid = &add<Toggle>(child(hud, "Mid", {}));
        off = &add<Toggle>(child(hud, "Off", {}));
        off->isOn = false;
        for (int i = 0; i < cars; ++i) car(i, driven);
        for (int i = 0; i < 50; ++i) engine.frame(0.02);  // settle on the springs
        // Both sets circle or cruise at the same speed, so Bullet has the same work in each.
        for (Rigidbody* body : engine.findAll<Rigidbody>()) body->setVelocity(body->transform().forward() * 20);
        for (int i = 0; i < 50; ++i) engine.frame(0.02);
    }

    void car(int index, bool driven) {
        auto object = std::make_unique<GameObject>(engine, "Car" + std::to_string(index));
        object->setActive(false);
        // Far enough apart that the circling cars never meet: contacts between cars would measure
        // the solver, not the cars.
        object->transform().setPosition({(index % 16 - 8) * 160.0f, 0.1f, (index / 16 - 4) * 160.0f});
        GameObject& car = engine.activeScene()->addRoot(std::move(object));
        add<Rigidbody>(car).mass = 1200;
        auto& shell = add<BoxCollider>(car);
        shell.size = {1.8f, 0.9f, 4.2f};
        shell.center = {0, 0.8f, 0};
        WheelCollider* wheels[4];
        const Vec3 mounts[4] = {{-0.75f, 0.5f, 1.25f}, {0.75f, 0.5f, 1.25f}, {-0.75f, 0.5f, -1.25f}, {0.75f, 0.5f, -1.25f}};
        for (int w = 0; w < 4; ++w) {
            wheels[w] = &add<WheelCollider>(child(car, "Wheel" + std::to_string(w), mounts[w]));
            wheels[w]->spring = 36000;
            wheels[w]->damper = 3600;
            if (!driven && w < 2) {
                wheels[w]->motorTorque = 5;
                wheels[w]->steerAngle = index % 2 == 0 ? 3 : 0;
            }
        }
        auto& engineSound = add<AudioSource>(child(car, "Engine", {}));
        if (driven) {
            auto& drive = add<touchDRIVE2>(car);
            drive.rw = wheels[1];
            drive.lw = wheels[0];
            drive.StrHigh = off;
            drive.StrMid = mid;
            drive.StrLow = off;
            drive.CruiseButton = off;
            drive.FCengine = drive.engine964 = drive.NA1engine = drive.GC8engine = &engineSound;
            drive.RayGround = 1;
            drive.MaxSpeed = 20;
            drive.modifier = 0.008f;
            drive.Accel = true;
            drive.Right = index % 2 == 0;
        }
        car.setActive(true);
    }
};

void BM_CarsStep(benchmark::State& state, bool driven) {
    CarWorld world(static_cast<int>(state.range(0)), driven);
    for (auto _ : state) world.engine.frame(0.02);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StepCarsDrivenByTouchDRIVE2(benchmark::State& state) { BM_CarsStep(state, true); }
void BM_StepSameCarsWithoutComponents(benchmark::State& state) { BM_CarsStep(state, false); }
BENCHMARK(BM_StepCarsDrivenByTouchDRIVE2)->Arg(1)->Arg(16)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepSameCarsWithoutComponents)->Arg(1)->Arg(16)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace freerun
