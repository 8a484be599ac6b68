#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/scenes/ObjectDescription.h"

namespace freerun {

class Engine;

/// Makes objects from descriptions: the objects and components first, then the field values,
/// so that references may point anywhere in what is being built. Nothing it builds runs a hook
/// until it joins an open scene.
class SceneBuilder {
public:
    using Progress = std::function<void(std::size_t built, std::size_t total)>;

    SceneBuilder(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}

    /// Builds every root; a field value that does not fit throws SceneError naming the file,
    /// the object, the component and the field.
    std::vector<std::unique_ptr<GameObject>> build(const std::vector<ObjectDescription>& roots,
                                                   const Progress& progress = {}) const;

private:
    Engine& engine_;
    std::string file_;
};

}  // namespace freerun
