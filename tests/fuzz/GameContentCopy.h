#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/ProjectFile.h"
#include "script/GameComponents.h"
#include "tests/fuzz/FuzzInput.h"

namespace freerun::fuzz {

/// The game's components and an engine on a copy of the shipped content whose road network is
/// one short road: a fuzzed scene that names the expressway builds in milliseconds, not the
/// whole network each time (the road file has a target of its own). Sounds and templates are
/// read once and kept, as in the game.
class GameContentCopy {
public:
    GameContentCopy() : root_(scratchFolder("content")) {
        std::filesystem::copy(FREERUN_CONTENT_DIR, root_, std::filesystem::copy_options::recursive);
        std::filesystem::remove(root_ / "roads" / "Expressway.xodr");
        std::ofstream(root_ / "roads" / "Expressway.json")
            << R"({"roads": [{"name": "CentralCircuit", "points": [[0, 10, 0], [0, 10, 100]], "width": 12, "lanes": 3}]})";
        registerPlatformComponents(registry_);
        registerGameComponents(registry_);
        engine_ = std::make_unique<Engine>(readProjectFile((root_ / "project.json").string()), registry_, root_.string());
    }
    ~GameContentCopy() {
        engine_.reset();
        std::filesystem::remove_all(root_);
    }

    std::string root() const { return root_.string(); }
    const ComponentRegistry& registry() const { return registry_; }
    Engine& engine() { return *engine_; }

private:
    std::filesystem::path root_;
    ComponentRegistry registry_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace freerun::fuzz
