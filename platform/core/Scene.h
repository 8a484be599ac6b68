#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/SkyMaterial.h"

namespace freerun {

/// One open scene: its name, its place in the build list and its root objects.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    /// Takes a root object into the scene; it runs hooks only once the scene is open.
    GameObject& addRoot(std::unique_ptr<GameObject> root);
    /// The object at "/Root/Child", or null.
    GameObject* find(const std::string& path) const;
    /// True once the engine has opened the scene; its active objects are then live.
    bool isOpen() const { return open_; }
    /// The sky material the renderer draws behind this scene, or null for none.
    const SkyMaterial* sky() const { return sky_; }
    void setSky(const SkyMaterial* sky) { sky_ = sky; }

private:
    friend class Engine;

    std::string name_;
    int buildIndex_;
    bool open_ = false;
    const SkyMaterial* sky_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace freerun
