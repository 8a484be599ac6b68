#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/SkyMaterial.h"

namespace freerun {

/// The project settings: build list, tags, layers, physics step and the UI's reference size.
struct Project {
    std::vector<std::string> scenes;
    std::vector<std::string> tags{"Untagged", "Player"};
    std::vector<std::string> layers{"Default", "Ignore Raycast"};
    float fixedStep = 0.02f;
    int canvasWidth = 1280;
    int canvasHeight = 720;
    /// The sky materials scenes and components may name.
    std::map<std::string, SkyMaterial> skies;

    /// The index of `name` in the build list, or −1.
    int sceneIndex(const std::string& name) const;
    /// The index of the layer `name`, or −1.
    int layerIndex(const std::string& name) const;
    bool hasTag(const std::string& name) const;
    /// The sky material `name`, or null.
    const SkyMaterial* sky(const std::string& name) const;
};

}  // namespace freerun
