/*
 * Keeps the object tree and turns changes to it into lifecycle hooks. Whether an object is live is
 * not stored but worked out by walking up to its root, whose scene must be open. Changes to the
 * active flag, children, components or enabled flags tell the engine first and then let Lifecycle
 * run the hooks before the call returns. Destroying only marks the tree and queues its removal.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Scene.h"

namespace freerun {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    if (!activeSelf_) return false;
    if (parent_) return parent_->activeInHierarchy();
    return scene_ && scene_->isOpen();
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    // Compared before and after the change because the object's own flag does not decide alone:
    // under an inactive parent both are false and no hook runs.
    bool was = activeInHierarchy();
    activeSelf_ = on;
    hierarchyChanged();
    bool now = activeInHierarchy();
    if (!was && now) Lifecycle::activate(*this);
    if (was && !now) Lifecycle::deactivate(*this);
}

GameObject& GameObject::addChild(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    child->transform_.parentChanged();
    hierarchyChanged();
    children_.push_back(std::move(child));
    // Refers to the child itself, not its slot in the vector, so it stays valid if a hook adds
    // more children.
    GameObject& added = *children_.back();
    if (added.activeInHierarchy()) Lifecycle::activate(added);
    return added;
}

void GameObject::hierarchyChanged() const {
    if (Scene* s = scene(); s && s->isOpen()) engine_.hierarchyChanged();
}

Scene* GameObject::scene() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->scene_;
}

Component& GameObject::addComponent(std::unique_ptr<Component> component) {
    component->object_ = this;
    hierarchyChanged();
    components_.push_back(std::move(component));
    Component& added = *components_.back();
    if (activeInHierarchy()) {
        // enabledChanged creates only enabled components, so this call is what gives one added
        // disabled its created hook.
        Lifecycle::created(added);
        Lifecycle::enabledChanged(added);
    }
    return added;
}

std::string GameObject::path() const {
    return (parent_ ? parent_->path() : std::string()) + "/" + name_;
}

GameObject* GameObject::find(const std::string& relative) {
    auto slash = relative.find('/');
    std::string head = relative.substr(0, slash);
    for (auto& child : children_) {
        if (child->name_ != head || child->destroyed_) continue;
        if (slash == std::string::npos) return child.get();
        // Siblings may share a name, so a failed descent moves on to the next match: with two
        // children "A" of which only the second holds "B", "A/B" is still found.
        if (GameObject* found = child->find(relative.substr(slash + 1))) return found;
    }
    return nullptr;
}

void GameObject::destroy() {
    // Keeps a second call from queueing the object again.
    if (destroyed_) return;
    Lifecycle::markDestroyed(*this);
    hierarchyChanged();
    engine_.queueRemoval(*this);
}

// Component members that need the object and engine.

const std::string& Component::typeName() const { return table().typeName(); }
Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // A component not yet added to an object just keeps the flag; addComponent acts on it later.
    if (object_) object_->hierarchyChanged();
    Lifecycle::enabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::invoke(const std::string& operation, float delaySeconds) {
    engine().delayedCalls().schedule(*this, operation, delaySeconds);
}

void Component::startRoutine(Routine routine) { engine().routines().start(*this, std::move(routine)); }

}  // namespace freerun
