#pragma once

#include <unordered_set>
#include <vector>

#include "platform/core/Engine.h"

namespace freerun {

/// The components of type T (cameras, lights, renderers, canvases) that are active and enabled in
/// the open scenes, in hierarchy order. A component joins from its enabled hook and leaves from
/// its disabled hook, so finding them walks nothing; the order is put together again, by one walk
/// of the open scenes, only after someone joined or left. Until the end of a frame the list may
/// still hold a component destroyed during it: readers skip those (Lifecycle::isDestroyed).
template <class T>
class ActiveComponents final : public EngineSystem {
public:
    explicit ActiveComponents(Engine& engine) : engine_(engine) {}
    /// The engine's list of T, made the first time it is asked for.
    static ActiveComponents& of(Engine& engine) { return engine.system<ActiveComponents>(); }

    void join(T& component) {
        if (members_.insert(&component).second) reorder_ = true;
    }
    void leave(T& component) {
        if (members_.erase(&component)) reorder_ = true;
    }

    const std::vector<T*>& inOrder() {
        if (reorder_) {
            reorder_ = false;
            ordered_.clear();
            if (!members_.empty())
                for (auto& scene : engine_.openScenes())
                    for (auto& root : scene->roots()) collect(*root);
        }
        return ordered_;
    }

private:
    void collect(GameObject& object) {
        if (!object.activeSelf() || object.isDestroyed()) return;
        for (auto& c : object.components())
            if (members_.contains(c.get())) ordered_.push_back(static_cast<T*>(c.get()));
        for (auto& child : object.children()) collect(*child);
    }

    Engine& engine_;
    std::unordered_set<const Component*> members_;
    std::vector<T*> ordered_;
    bool reorder_ = false;
};

}  // namespace freerun
