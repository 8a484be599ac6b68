#pragma once

#include <string>

namespace freerun {

class Collider;
class Component;
class GameObject;

/// What the physics world reports to the components of an object after a step.
enum class ContactEvent { TriggerEnter, TriggerStay, TriggerExit, CollisionExit };

/// The rules of when hooks run, in one place: activation, enabling, start and removal.
class Lifecycle {
public:
    /// `object` has just become active in the hierarchy: each component of it and of its active
    /// descendants, in hierarchy order, gets its created hook (first time only) and its enabled hook.
    static void activate(GameObject& object);
    /// `object` has just stopped being active in the hierarchy: disabled hooks, routines end.
    static void deactivate(GameObject& object);
    static void enabledChanged(Component& component);
    /// Runs the start hook if it is due; true if the component may now run its step or frame hook.
    static bool readyToRun(Component& component);
    /// Started, and known to have no step (`step`) or frame hook of its own: a pass need not look
    /// at it at all.
    static bool passesBy(const Component& component, bool step);
    /// Removes a destroyed object: disabled hooks, then destroyed hooks, over its whole subtree.
    static void remove(GameObject& object);
    /// Marks the subtree destroyed so that no more hooks or delayed calls reach it.
    static void markDestroyed(GameObject& object);
    /// Every reference to the subtree's objects and components reads as none from now on, before
    /// they are freed (a closed scene is freed on another thread).
    static void endReferences(GameObject& object);

    static bool isStarted(const Component& component);
    static bool isDestroyed(const Component& component);
    static void created(Component& component);
    static void step(Component& component);
    static void frame(Component& component);
    static void fieldChanged(Component& component, const std::string& field);
    /// Hands `event` with `other` to each enabled component of `object`, if it is active.
    static void contact(GameObject& object, ContactEvent event, Collider& other);
    /// Tells each enabled component of `object`, if it is active, that some camera began to see
    /// its renderer (`visible`) or that none sees it any more.
    static void visibility(GameObject& object, bool visible);

private:
    static void destroyedHooks(GameObject& object);
};

}  // namespace freerun
