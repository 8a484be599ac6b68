#pragma once

#include <memory>
#include <string>

#include "platform/core/Ref.h"

namespace freerun {

class Collider;
class Engine;
class FieldTable;
class GameObject;
class Routine;
class Transform;

/// A piece of behaviour or engine state on a scene object. The runtime calls the hooks below;
/// each is listed here once, with when it runs. Hooks may activate, deactivate, create and destroy
/// objects: activation takes effect at once, destruction at the end of the frame.
class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The one table of this component type's fields and named operations.
    virtual const FieldTable& table() const = 0;
    const std::string& typeName() const;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    /// Enabling runs the enabled hook at once if the object is active; disabling runs the
    /// disabled hook at once if the enabled hook had run.
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    /// Once every field of its scene or template copy is read, on the thread that reads them (the
    /// scene loader's worker for a background load) and before its object is first active: where
    /// a component does heavy work that needs its fields, and the fields of the objects they name,
    /// but nothing else of the engine.
    virtual void onFieldsRead() {}

    /// The first component of type T on this component's object, or null.
    template <class T>
    T* getComponent() const;

    /// Calls the named operation of this component after `delaySeconds` of scaled time, whatever
    /// the component's enabled state or its object's activity then, unless it has been destroyed.
    void invoke(const std::string& operation, float delaySeconds);
    /// Runs a routine: its first part at once, the rest on later frames. It ends with this
    /// component, and when the object is deactivated.
    void startRoutine(Routine routine);

    LifeToken lifeToken() const { return token_; }

protected:
    friend class GameObject;
    friend class Lifecycle;

    /// Once, the first time the object is active in the hierarchy (enabled or not).
    virtual void onCreated() {}
    /// Each time the component becomes enabled while its object is active.
    virtual void onEnabled() {}
    /// Once, before the first physics step or frame in which it is active and enabled.
    virtual void onStart() {}
    /// Every frame while active and enabled; the frame time is the scaled frame time. This base
    /// version notes that the component has no frame hook of its own, so frames pass it by.
    virtual void onFrame() { noFrameHook_ = true; }
    /// Every physics step while active and enabled, before the integration; the frame time
    /// reads as the step length. This base version notes that the component has no step hook of
    /// its own, so steps pass it by.
    virtual void onStep() { noStepHook_ = true; }
    /// When it stops being enabled and active, after its enabled hook ran.
    virtual void onDisabled() {}
    /// When it is removed at the end of the frame in which it was destroyed (if it was created).
    virtual void onDestroyed() {}
    /// After a physics step, when `other` starts, goes on or stops overlapping one of this
    /// object's trigger colliders (or this object's collider overlaps `other`'s trigger).
    virtual void onTriggerEnter(Collider& other) { (void)other; }
    virtual void onTriggerStay(Collider& other) { (void)other; }
    virtual void onTriggerExit(Collider& other) { (void)other; }
    /// After a physics step, when a solid contact with `other` ends.
    virtual void onCollisionExit(Collider& other) { (void)other; }
    /// After the frame's visibility pass: some camera began to see this object's renderer,
    /// or no camera sees it any more.
    virtual void onBecameVisible() {}
    virtual void onBecameInvisible() {}
    /// After `field` was changed at run time (by tooling or an editor), not by the game.
    virtual void onFieldChanged(const std::string& field) { (void)field; }

private:
    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool liveEnabled_ = false;  // the enabled hook ran and the disabled hook has not yet
    bool started_ = false;
    bool destroyed_ = false;
    bool noFrameHook_ = false;
    bool noStepHook_ = false;
    LifeToken token_ = std::make_shared<const bool>(true);
};

}  // namespace freerun
