#include "platform/core/Engine.h"

#include <algorithm>
#include <functional>

#include "platform/core/Lifecycle.h"
#include "platform/scenes/SceneLoader.h"

namespace freerun {

namespace {

// A frame that stalls (a slow load, a debugger) must not be paid back with a burst of steps.
constexpr double maxStepBacklogPerFrame = 1.0 / 3.0;
// Frame sums of fixed steps drift by float rounding; a step that is short by less than this
// still runs.
constexpr double stepTolerance = 1e-6;

void walk(GameObject& object, const std::function<void(GameObject&)>& visit) {
    if (object.isDestroyed()) return;
    visit(object);
    for (auto& child : object.children()) walk(*child, visit);
}

}  // namespace

Engine::Engine(Project project, const ComponentRegistry& registry, std::string contentRoot)
    : project_(std::move(project)),
      store_(SaveStore::inMemory()),
      // Before the loader, which takes contentRoot.
      clips_(contentRoot, SoundCache(SoundCache::builtFolder(), SoundCache::defaultFolder())),
      loader_(std::make_unique<SceneLoader>(*this, registry, std::move(contentRoot))) {
    time_.setFixedStep(project_.fixedStep);
}

Engine::~Engine() {
    while (!scenes_.empty()) {
        removeScene(scenes_.back());
        scenes_.pop_back();
    }
}

// The frame, in its one order:
//   1. input: held keys and the horizontal axis, then the systems' input (UI pointer events,
//      scripted events);
//   2. a scene switch the loader has ready;
//   3. start hooks due;
//   4. physics steps: the scaled frame time joins the backlog (at most 1/3 s a frame); for each
//      whole step: every step hook, the integration, then trigger and collision notifications;
//   5. frame hooks;
//   6. routines resume;
//   7. delayed calls due;
//   8. visibility;
//   9. render and audio;
// then the objects destroyed during the frame are removed.
void Engine::frame(double unscaledDt) {
    time_.frames_ += 1;
    time_.unscaledDelta_ = static_cast<float>(unscaledDt);
    time_.scaledDelta_ = static_cast<float>(unscaledDt * time_.timeScale_);
    time_.unscaledTime_ += unscaledDt;
    time_.scaledTime_ += unscaledDt * time_.timeScale_;

    keyboard_.update(time_.unscaledDelta_);
    eachSystem(&EngineSystem::input);

    loader_->frameBoundary();

    runStartsDue();
    physicsSteps();
    runHooks(Hook::Frame);
    routines_.resumeDue();
    delayedCalls_.runDue();

    eachSystem(&EngineSystem::updateVisibility);
    eachSystem(&EngineSystem::present);

    removeDestroyed();
}

void Engine::physicsSteps() {
    const double step = time_.fixedStep_;
    time_.stepBacklog_ += std::min<double>(time_.scaledDelta_, maxStepBacklogPerFrame);
    while (step > 0 && time_.stepBacklog_ + stepTolerance >= step) {
        time_.stepBacklog_ -= step;
        time_.steps_ += 1;
        time_.inStep_ = true;
        runHooks(Hook::Step);
        eachSystem(&EngineSystem::integrate, static_cast<float>(step));
        time_.inStep_ = false;
        eachSystem(&EngineSystem::deliverContacts);
    }
}

void Engine::runStartsDue() {
    std::vector<Ref<Component>> due;
    due.swap(pendingStarts_);
    for (auto& ref : due)
        if (Component* c = ref.get(); c && !Lifecycle::isStarted(*c)) Lifecycle::readyToRun(*c);
}

void Engine::collectLive(GameObject& object, std::vector<Component*>& out) {
    for (auto& c : object.components())
        if (c->enabled() && !Lifecycle::isDestroyed(*c)) out.push_back(c.get());
    for (auto& child : object.children())
        if (child->activeSelf() && !child->isDestroyed()) collectLive(*child, out);
}

void Engine::runHooks(Hook hook) {
    // What joins during the pass waits for the next one; what leaves is skipped. Objects are only
    // freed at the end of the frame or when a scene closes, so the pointers hold for the pass
    // unless the open scenes change, which ends it.
    if (passVersion_ != hierarchyVersion_.load(std::memory_order_relaxed)) {
        passVersion_ = hierarchyVersion_.load(std::memory_order_relaxed);
        pass_.clear();
        for (auto& scene : scenes_)
            for (auto& root : scene->roots())
                if (root->activeSelf() && !root->isDestroyed()) collectLive(*root, pass_);
    }
    const std::uint64_t epoch = sceneEpoch_;
    const bool step = hook == Hook::Step;
    for (std::size_t i = 0; i < pass_.size() && epoch == sceneEpoch_; ++i) {
        Component* c = pass_[i];
        if (Lifecycle::passesBy(*c, step)) continue;
        // While nothing has been switched on, off or away since the pass was collected, a started
        // component in it is still live; otherwise it is looked at afresh.
        const bool unchanged = passVersion_ == hierarchyVersion_.load(std::memory_order_relaxed);
        if (!(unchanged && Lifecycle::isStarted(*c)) && !Lifecycle::readyToRun(*c)) continue;
        step ? Lifecycle::step(*c) : Lifecycle::frame(*c);
    }
}

std::vector<Component*> Engine::allComponents() const {
    std::vector<Component*> all;
    for (auto& scene : scenes_)
        for (auto& root : scene->roots())
            walk(*root, [&](GameObject& o) {
                for (auto& c : o.components())
                    if (!Lifecycle::isDestroyed(*c)) all.push_back(c.get());
            });
    return all;
}

void Engine::queueRemoval(GameObject& object) { removals_.emplace_back(&object); }

void Engine::queueStart(Component& component) { pendingStarts_.emplace_back(&component); }

void Engine::removeDestroyed() {
    // Removal hooks may destroy more; those go in the same sweep.
    while (!removals_.empty()) {
        std::vector<Ref<GameObject>> batch;
        batch.swap(removals_);
        for (auto& ref : batch) {
            GameObject* object = ref.get();
            if (!object) continue;
            Lifecycle::remove(*object);
            hierarchyChanged();
            if (GameObject* parent = object->parent()) {
                std::erase_if(parent->children_, [&](auto& c) { return c.get() == object; });
            } else if (Scene* scene = object->scene()) {
                std::erase_if(scene->roots_, [&](auto& r) { return r.get() == object; });
            }
        }
    }
}

void Engine::removeScene(std::unique_ptr<Scene>& scene) {
    ++sceneEpoch_;
    hierarchyChanged();
    for (auto& root : scene->roots()) Lifecycle::markDestroyed(*root);
    for (auto& root : scene->roots()) Lifecycle::remove(*root);
    scene->open_ = false;
    for (auto& root : scene->roots()) Lifecycle::endReferences(*root);
    reclaimer_.reclaim(std::move(scene));
}

Scene& Engine::openScene(std::unique_ptr<Scene> scene) {
    while (!scenes_.empty()) {
        removeScene(scenes_.back());
        scenes_.pop_back();
    }
    scenes_.push_back(std::move(scene));
    Scene& opened = *scenes_.back();
    opened.open_ = true;
    hierarchyChanged();
    log_.write("opened scene \"" + opened.name() + "\"");
    std::size_t count = opened.roots().size();
    for (std::size_t i = 0; i < count; ++i) {
        GameObject& root = *opened.roots()[i];
        if (root.activeInHierarchy()) Lifecycle::activate(root);
    }
    return opened;
}

bool Engine::closeScene(const std::string& name) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s->name() == name; });
    if (it == scenes_.end()) return false;
    removeScene(*it);
    scenes_.erase(it);
    return true;
}

GameObject& Engine::createObject(std::string name) {
    if (!activeScene()) openScene(std::make_unique<Scene>("Untitled", -1));
    return activeScene()->addRoot(std::make_unique<GameObject>(*this, std::move(name)));
}

GameObject* Engine::find(const std::string& path) const {
    for (auto& scene : scenes_)
        if (GameObject* o = scene->find(path)) return o;
    return nullptr;
}

namespace {
GameObject* activeTagged(GameObject& object, const std::string& tag) {
    if (!object.activeSelf() || object.isDestroyed()) return nullptr;
    if (object.tag() == tag) return &object;
    for (auto& child : object.children())
        if (GameObject* found = activeTagged(*child, tag)) return found;
    return nullptr;
}
}  // namespace

GameObject* Engine::findActiveTagged(const std::string& tag) const {
    for (auto& scene : scenes_)
        for (auto& root : scene->roots())
            if (GameObject* found = activeTagged(*root, tag)) return found;
    return nullptr;
}

}  // namespace freerun
