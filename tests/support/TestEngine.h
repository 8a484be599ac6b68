#pragma once

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/scenes/ComponentRegistry.h"
#include "tests/support/Recorder.h"

namespace freerun::test {

/// An engine with an empty open scene, a 0.02 s physics step and the Recorder registered.
struct TestEngine {
    ComponentRegistry registry;
    std::unique_ptr<Engine> engine;

    explicit TestEngine(std::string contentRoot = "", Project project = {}) {
        registry.add<Recorder>();
        engine = std::make_unique<Engine>(std::move(project), registry, std::move(contentRoot));
        engine->openScene(std::make_unique<Scene>("Test", 0));
        Recorder::journal().clear();
    }

    /// A root object carrying a Recorder labelled `label`.
    Recorder& recorder(const std::string& label, bool active = true, bool enabled = true) {
        auto object = std::make_unique<GameObject>(*engine, label);
        object->setActive(active);
        auto component = std::make_unique<Recorder>();
        component->label = label;
        component->setEnabled(enabled);
        auto& r = static_cast<Recorder&>(object->addComponent(std::move(component)));
        engine->activeScene()->addRoot(std::move(object));
        return r;
    }

    /// A new active object at local position `at`: a root of the open scene, or a child of `parent`.
    GameObject& object(const std::string& name, Vec3 at = {}, GameObject* parent = nullptr) {
        auto o = std::make_unique<GameObject>(*engine, name);
        o->transform().setLocalPosition(at);
        if (parent) return parent->addChild(std::move(o));
        return engine->activeScene()->addRoot(std::move(o));
    }
    /// A fresh component of type C on `o`; its hooks run at once if `o` is active.
    template <class C>
    static C& add(GameObject& o) {
        return static_cast<C&>(o.addComponent(std::make_unique<C>()));
    }

    void frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) engine->frame(dt);
    }
};

}  // namespace freerun::test
