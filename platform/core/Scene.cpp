/*
 * Takes root objects into a scene and finds objects by their absolute path.
 */
#include "platform/core/Scene.h"

#include "platform/core/Engine.h"
#include "platform/core/Lifecycle.h"

namespace freerun {

GameObject& Scene::addRoot(std::unique_ptr<GameObject> root) {
    root->scene_ = this;
    if (open_) root->engine().hierarchyChanged();
    roots_.push_back(std::move(root));
    GameObject& added = *roots_.back();
    // Activation comes last, so hooks it runs find the object already in `roots_` with its scene
    // set.
    if (added.activeInHierarchy()) Lifecycle::activate(added);
    return added;
}

GameObject* Scene::find(const std::string& path) const {
    if (path.size() < 2 || path[0] != '/') return nullptr;
    std::string rest = path.substr(1);
    auto slash = rest.find('/');
    std::string rootName = rest.substr(0, slash);
    for (auto& root : roots_) {
        if (root->name() != rootName || root->isDestroyed()) continue;
        if (slash == std::string::npos) return root.get();
        // Roots may share a name, so a path that fails under one is tried under the next.
        if (GameObject* found = root->find(rest.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace freerun
