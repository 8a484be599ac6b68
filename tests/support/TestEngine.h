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

    void frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) engine->frame(dt);
    }
};

}  // namespace freerun::test
