/*
 * Runs component hooks in order and keeps the flags that stop them repeating: created and started
 * happen once, while enabled and disabled alternate. enabled_ is the setting asked for, and
 * liveEnabled_ tells whether the enabled hook has run without a disabled hook since. Hooks can
 * call back into this code, so each flag is set before the hook it guards. On removal the whole
 * tree gets its disabled hooks before any destroyed hook.
 */
#include "platform/core/Lifecycle.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace freerun {

void Lifecycle::created(Component& c) {
    if (c.created_) return;
    c.created_ = true;
    c.onCreated();
}

void Lifecycle::activate(GameObject& object) {
    // Hooks may add components or children, or switch this object off again: walk the counts
    // fixed at the start and re-check activity before each call.
    std::size_t count = object.components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& c = *object.components_[i];
        if (!object.activeInHierarchy() || c.destroyed_) return;
        created(c);
        if (!object.activeInHierarchy()) return;
        // The created hook may have enabled the component itself, in which case enabledChanged has
        // already run onEnabled and liveEnabled_ prevents a second call.
        if (c.enabled_ && !c.liveEnabled_) {
            c.liveEnabled_ = true;
            if (!c.started_) object.engine().queueStart(c);
            c.onEnabled();
        }
    }
    // Counted after the component hooks, so children they added are walked too; addChild may have
    // activated those already, and their flags keep hooks from repeating.
    std::size_t children = object.children_.size();
    for (std::size_t i = 0; i < children; ++i) {
        GameObject& child = *object.children_[i];
        if (child.activeInHierarchy()) activate(child);
    }
}

void Lifecycle::deactivate(GameObject& object) {
    for (auto& c : object.components_) {
        // Routines stop for disabled components too, and before onDisabled runs. Disabling a
        // single component goes through enabledChanged, which does not stop them.
        object.engine().routines().stopAll(*c);
        if (c->liveEnabled_) {
            c->liveEnabled_ = false;
            c->onDisabled();
        }
    }
    for (auto& child : object.children_) deactivate(*child);
}

void Lifecycle::enabledChanged(Component& c) {
    // On an inactive object only enabled_ changes; activate reads it when the object next becomes
    // active.
    if (!c.object_ || !c.object_->activeInHierarchy() || c.destroyed_) return;
    if (c.enabled_ && !c.liveEnabled_) {
        created(c);
        c.liveEnabled_ = true;
        if (!c.started_) c.object_->engine().queueStart(c);
        c.onEnabled();
    } else if (!c.enabled_ && c.liveEnabled_) {
        c.liveEnabled_ = false;
        c.onDisabled();
    }
}

bool Lifecycle::readyToRun(Component& c) {
    if (c.destroyed_ || !c.isActiveAndEnabled()) return false;
    if (!c.started_) {
        c.started_ = true;
        c.onStart();
    }
    // Asked again because onStart may have disabled or destroyed the component, and then the
    // caller must not run its hook.
    return !c.destroyed_ && c.isActiveAndEnabled();
}

void Lifecycle::markDestroyed(GameObject& object) {
    object.destroyed_ = true;
    for (auto& c : object.components_) c->destroyed_ = true;
    for (auto& child : object.children_) markDestroyed(*child);
}

void Lifecycle::endReferences(GameObject& object) {
    object.token_.reset();
    for (auto& c : object.components_) c->token_.reset();
    for (auto& child : object.children_) endReferences(*child);
}

void Lifecycle::remove(GameObject& object) {
    deactivate(object);
    destroyedHooks(object);
}

void Lifecycle::destroyedHooks(GameObject& object) {
    for (auto& c : object.components_)
        if (c->created_) c->onDestroyed();
    for (auto& child : object.children_) destroyedHooks(*child);
}

// An unstarted component is not passed by, whatever its flags say, because readyToRun still has to
// give it its start hook.
bool Lifecycle::passesBy(const Component& c, bool step) {
    return c.started_ && (step ? c.noStepHook_ : c.noFrameHook_);
}

bool Lifecycle::isStarted(const Component& c) { return c.started_; }
bool Lifecycle::isDestroyed(const Component& c) { return c.destroyed_; }
void Lifecycle::step(Component& c) { c.onStep(); }
void Lifecycle::frame(Component& c) { c.onFrame(); }
void Lifecycle::fieldChanged(Component& c, const std::string& field) { c.onFieldChanged(field); }

// The component count is read afresh each round, unlike in activate, so a component added by a
// hook also receives this event.
void Lifecycle::contact(GameObject& object, ContactEvent event, Collider& other) {
    // A hook may add components or switch the object off; each one is checked as it comes.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        if (object.isDestroyed() || !object.activeInHierarchy()) return;
        Component& c = *object.components()[i];
        if (!c.enabled() || c.destroyed_ || !readyToRun(c)) continue;
        switch (event) {
            case ContactEvent::TriggerEnter: c.onTriggerEnter(other); break;
            case ContactEvent::TriggerStay: c.onTriggerStay(other); break;
            case ContactEvent::TriggerExit: c.onTriggerExit(other); break;
            case ContactEvent::CollisionExit: c.onCollisionExit(other); break;
        }
    }
}

void Lifecycle::visibility(GameObject& object, bool visible) {
    // As with contacts: a hook may add components or switch the object off.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        if (object.isDestroyed() || !object.activeInHierarchy()) return;
        Component& c = *object.components()[i];
        // readyToRun may run the start hook here, so a component hears of visibility only once it
        // has started.
        if (!c.enabled() || c.destroyed_ || !readyToRun(c)) continue;
        visible ? c.onBecameVisible() : c.onBecameInvisible();
    }
}

}  // namespace freerun
