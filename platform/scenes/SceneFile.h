#pragma once

#include <string>
#include <vector>

#include "platform/core/Project.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/ObjectDescription.h"

namespace freerun {

/// Reads scene and template files into object descriptions. Every key is checked: an unknown
/// component, field or key, or a value of the wrong kind, throws SceneError naming the file,
/// the object's path, the component and the field.
class SceneFile {
public:
    SceneFile(const ComponentRegistry& registry, const Project& project)
        : registry_(registry), project_(project) {}

    /// A scene file: {"sky": name, "objects": [object, ...]}; the sky is optional.
    SceneDescription readScene(const std::string& path) const;
    /// A template file: one object.
    ObjectDescription readTemplate(const std::string& path) const;
    /// The same, from text already read (`file` names it in messages).
    ObjectDescription parseTemplate(const std::string& text, const std::string& file) const;
    /// The same, from text already read (`file` names it in messages).
    SceneDescription parseScene(const std::string& text, const std::string& file) const;

private:
    const ComponentRegistry& registry_;
    const Project& project_;
};

}  // namespace freerun
