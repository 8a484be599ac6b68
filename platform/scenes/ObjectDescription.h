#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/FieldTable.h"
#include "platform/core/SkyMaterial.h"
#include "platform/core/Value.h"
#include "platform/core/Vec3.h"

namespace freerun {

/// A component as a scene or template file describes it, checked against its type's table.
struct ComponentDescription {
    const FieldTable* table = nullptr;
    bool enabled = true;
    std::vector<std::pair<const FieldInfo*, Value>> fields;
};

/// An object as a scene or template file describes it, with the place in the file it came from.
struct ObjectDescription {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{};
    Vec3 rotation{};
    Vec3 scale{1, 1, 1};
    std::vector<ComponentDescription> components;
    std::vector<ObjectDescription> children;
};

/// A scene file: its sky and its root objects.
struct SceneDescription {
    /// The sky material the scene opens with, or null for none.
    const SkyMaterial* sky = nullptr;
    std::vector<ObjectDescription> roots;
};

}  // namespace freerun
