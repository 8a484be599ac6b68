#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/world/RoadNetwork.h"
#include "script/GameComponents.h"

namespace freerun::test {

/// A shipped scene open in an engine of its own, with the game's components and the settings
/// `prefs` saved before it opened (in memory), one frame run so that every start hook has run.
struct ShippedScene {
    /// A setting saved as a float, or as an integer when `whole`.
    struct Pref {
        std::string key;
        float value = 0;
        bool whole = false;
    };
    /// The traffic flow's density setting at Off: no flow cars on the lanes.
    static inline const Pref noFlow{"TrafficDensity", 0, true};

    ComponentRegistry registry;
    std::unique_ptr<Engine> engine;

    explicit ShippedScene(const std::string& scene, const std::vector<Pref>& prefs = {}) {
        registerPlatformComponents(registry);
        registerGameComponents(registry);
        engine = std::make_unique<Engine>(readProjectFile(FREERUN_CONTENT_DIR "/project.json"), registry, FREERUN_CONTENT_DIR);
        for (const Pref& pref : prefs) {
            if (pref.whole) engine->store().saveInt(pref.key, static_cast<int>(pref.value));
            else engine->store().saveFloat(pref.key, pref.value);
        }
        engine->scenes().openNow(scene);
        engine->frame(0.02);
    }

    /// `n` frames of `dt` seconds.
    void frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) engine->frame(dt);
    }
    /// The object at `path`, which must be there.
    GameObject& find(const std::string& path) const {
        GameObject* o = engine->find(path);
        if (!o) throw std::runtime_error("no " + path + " in the scene");
        return *o;
    }
    /// The network's lanes, from the scene's road network at /Expressway.
    const LaneGraph& lanes() const { return *find("/Expressway").getComponent<RoadNetwork>()->laneGraph(); }
};

}  // namespace freerun::test
