#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace freerun {

class Engine;
class Scene;

/// A scene object: a name, tag and layer, its own active flag, a transform in the hierarchy of
/// its scene, and components.
class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    /// The layer's index in the project's layer list (0 is "Default").
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself, every ancestor active, and in an open scene.
    bool activeInHierarchy() const;
    /// Runs the created and enabled hooks of what becomes active, or the disabled hooks of what
    /// stops being active, at once, before returning.
    void setActive(bool on);

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    /// Takes `child` into this object's children, keeping its local pose.
    GameObject& addChild(std::unique_ptr<GameObject> child);
    /// The scene whose hierarchy holds this object, or null while it is being built.
    Scene* scene() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Adds a component; if the object is active its created and enabled hooks run at once.
    Component& addComponent(std::unique_ptr<Component> component);
    /// The first component of type T, or null. A final type is told by its field table, one
    /// comparison where a cast would search the class hierarchy (the UI asks this of every
    /// element and its parents every frame).
    template <class T>
    T* getComponent() const {
        for (auto& c : components_) {
            if constexpr (std::is_final_v<T> && requires { T::fields(); }) {
                if (&c->table() == &T::fields()) return static_cast<T*>(c.get());
            } else if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }

    /// "/Root/Child/Grandchild".
    std::string path() const;
    /// The descendant at `relative` ("Child/Grandchild"), or null.
    GameObject* find(const std::string& relative);

    /// Marks this object and its children for removal at the end of the frame.
    void destroy();
    bool isDestroyed() const { return destroyed_; }

    LifeToken lifeToken() const { return token_; }

private:
    friend class Component;
    friend class Engine;
    friend class Lifecycle;
    friend class Scene;

    /// Tells the engine that what is live may have changed, if this object is in an open scene:
    /// objects still being built (on the loader's worker, say) concern no frame.
    void hierarchyChanged() const;

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on root objects only
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    LifeToken token_ = std::make_shared<const bool>(true);
};

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace freerun
