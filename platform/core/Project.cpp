/*
 * Looks names up in the project settings: scenes, layers and tags by a linear search of their
 * lists, skies by map key.
 */
#include "platform/core/Project.h"

#include <algorithm>

namespace freerun {

namespace {
// The first match wins, so a name listed twice gives its lower index.
int indexOf(const std::vector<std::string>& list, const std::string& name) {
    auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}
}  // namespace

int Project::sceneIndex(const std::string& name) const { return indexOf(scenes, name); }
int Project::layerIndex(const std::string& name) const { return indexOf(layers, name); }
bool Project::hasTag(const std::string& name) const { return indexOf(tags, name) >= 0; }

const SkyMaterial* Project::sky(const std::string& name) const {
    auto it = skies.find(name);
    return it == skies.end() ? nullptr : &it->second;
}

}  // namespace freerun
