#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {

/// A real physics world with a flat ground box and one car: a body of `mass` with a box collider,
/// on four wheel colliders ("FL", "FR", "RL", "RR"), standing still on the ground facing +z (or
/// `yaw`). Frames are 0.02 s, so each frame runs exactly one physics step.
struct CarFixture {
    TestEngine world;
    GameObject* ground = nullptr;
    GameObject* car = nullptr;
    Rigidbody* body = nullptr;
    std::array<WheelCollider*, 4> wheels{};  // FL, FR, RL, RR

    explicit CarFixture(float mass = 1200, float yaw = 0) {
        auto groundObject = std::make_unique<GameObject>(*world.engine, "Ground");
        groundObject->transform().setLocalPosition({0, -0.5f, 0});
        auto& box = static_cast<BoxCollider&>(groundObject->addComponent(std::make_unique<BoxCollider>()));
        box.size = {2000, 1, 2000};
        ground = &world.engine->activeScene()->addRoot(std::move(groundObject));

        auto carObject = std::make_unique<GameObject>(*world.engine, "Car");
        carObject->setActive(false);
        carObject->transform().setLocalPosition({0, 0.2f, 0});
        carObject->transform().setLocalEulerAngles({0, yaw, 0});
        body = &static_cast<Rigidbody&>(carObject->addComponent(std::make_unique<Rigidbody>()));
        body->mass = mass;
        auto& shell = static_cast<BoxCollider&>(carObject->addComponent(std::make_unique<BoxCollider>()));
        shell.size = {1.8f, 0.8f, 4};
        shell.center = {0, 0.75f, 0};
        const std::array<std::string, 4> names{"FL", "FR", "RL", "RR"};
        const std::array<Vec3, 4> mounts{Vec3{-0.8f, 0.5f, 1.3f}, Vec3{0.8f, 0.5f, 1.3f},
                                         Vec3{-0.8f, 0.5f, -1.3f}, Vec3{0.8f, 0.5f, -1.3f}};
        for (std::size_t i = 0; i < 4; ++i) {
            auto wheelObject = std::make_unique<GameObject>(*world.engine, names[i]);
            wheelObject->transform().setLocalPosition(mounts[i]);
            auto& wheel = static_cast<WheelCollider&>(wheelObject->addComponent(std::make_unique<WheelCollider>()));
            wheel.spring = mass * 30;
            wheel.damper = mass * 3;
            wheels[i] = &wheel;
            carObject->addChild(std::move(wheelObject));
        }
        car = &world.engine->activeScene()->addRoot(std::move(carObject));
        car->setActive(true);
    }

    WheelCollider& frontRight() const { return *wheels[1]; }
    WheelCollider& frontLeft() const { return *wheels[0]; }

    /// A component of type C added to the car, its fields set by `setup` before it runs.
    template <class C, class Setup>
    C& add(Setup setup) {
        auto made = std::make_unique<C>();
        setup(*made);
        return static_cast<C&>(car->addComponent(std::move(made)));
    }
    template <class C>
    C& add() {
        return add<C>([](C&) {});
    }

    /// An active root object carrying a fresh component of type C.
    template <class C>
    C& object(const std::string& name) {
        auto o = std::make_unique<GameObject>(*world.engine, name);
        auto& c = static_cast<C&>(o->addComponent(std::make_unique<C>()));
        world.engine->activeScene()->addRoot(std::move(o));
        return c;
    }

    /// Lets the car come to rest on its springs.
    void settle(float seconds = 1.5f) { steps(static_cast<int>(seconds / 0.02f + 0.5f)); }
    /// `n` frames of 0.02 s, one physics step each.
    void steps(int n) { world.frames(n, 0.02); }
    float speed() const { return body->velocity().magnitude(); }
};

}  // namespace freerun::test
