#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/ContentCache.h"
#include "platform/core/DelayedCalls.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/Project.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneReclaimer.h"
#include "platform/core/Screen.h"
#include "platform/input/Keyboard.h"
#include "platform/store/SaveStore.h"

namespace freerun {

class ComponentRegistry;
class SceneLoader;

/// The game's runtime: the open scenes, the clocks, the frame, and the doors to the platform's
/// services (keyboard, save store, scene loader, chance, log).
class Engine {
public:
    /// An engine for `project`, whose scene loader builds components from `registry` and reads
    /// scene files under `contentRoot`. The save store starts in memory until one is given.
    Engine(Project project, const ComponentRegistry& registry, std::string contentRoot);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// One frame of `unscaledDt` seconds, every phase in its order (see Engine.cpp).
    void frame(double unscaledDt);

    const Project& project() const { return project_; }
    GameTime& time() { return time_; }
    Keyboard& keyboard() { return keyboard_; }
    SaveStore& store() { return *store_; }
    void setStore(std::unique_ptr<SaveStore> store) { store_ = std::move(store); }
    SceneLoader& scenes() { return *loader_; }
    Random& random() { return random_; }
    Screen& screen() { return screen_; }
    /// The game's one mixer; it lives as long as the engine, across scenes.
    AudioMixer& mixer() { return mixer_; }
    /// The content's sounds, read once each.
    ClipLibrary& clips() { return clips_; }
    /// What field values make from content (road meshes, say), made once each and shared.
    ContentCache& content() { return content_; }
    Log& log() { return log_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }
    RoutineScheduler& routines() { return routines_; }
    /// `system` takes part in every frame from now on, after those added before it.
    void addSystem(EngineSystem& system) { systems_.push_back(&system); }
    /// The engine's own system of type S (physics, say), made from the engine and added to the
    /// frame the first time something asks for it.
    template <class S>
    S& system();

    /// Closes every open scene (its objects get their disabled and destroyed hooks, and are
    /// freed on a worker) and opens `scene`, activating its active objects in hierarchy order.
    Scene& openScene(std::unique_ptr<Scene> scene);
    /// Closes the open scene `name`; false if none is open by that name.
    bool closeScene(const std::string& name);
    const std::vector<std::unique_ptr<Scene>>& openScenes() const { return scenes_; }
    /// Returns once the objects of every scene closed so far are freed.
    void waitForClosedScenes() { reclaimer_.wait(); }
    /// The scene that new objects join: the one opened last, or null.
    Scene* activeScene() const { return scenes_.empty() ? nullptr : scenes_.back().get(); }

    /// A new, active, empty root object in the active scene.
    GameObject& createObject(std::string name);
    /// The object at "/Root/Child" in the open scenes, or null.
    GameObject* find(const std::string& path) const;
    /// The first object tagged `tag` that is active in the hierarchy, in hierarchy order, or null.
    GameObject* findActiveTagged(const std::string& tag) const;
    /// Every live component of type T in the open scenes, in hierarchy order.
    template <class T>
    std::vector<T*> findAll() const;
    /// Every live component in the open scenes, in hierarchy order, the inactive ones too.
    std::vector<Component*> allComponents() const;

    /// A destroyed object waits here until the end of the frame.
    void queueRemoval(GameObject& object);
    /// A component just enabled and not yet started gets its start in the next start phase
    /// (or before its first step or frame hook, whichever comes first).
    void queueStart(Component& component);
    /// Something changed which objects or components are live (activation, enabling, adding,
    /// destroying); the next hook pass collects them anew.
    void hierarchyChanged() { hierarchyVersion_.fetch_add(1, std::memory_order_relaxed); }

private:
    enum class Hook { Step, Frame };
    /// Runs `phase` of every system. A system made during the phase (the pointer input, by a
    /// scripted click) takes part in it too, after the others.
    template <class... Args>
    void eachSystem(void (EngineSystem::*phase)(Args...), Args... args) {
        for (std::size_t i = 0; i < systems_.size(); ++i) (systems_[i]->*phase)(args...);
    }
    void runHooks(Hook hook);
    void runStartsDue();
    static void collectLive(GameObject& object, std::vector<Component*>& out);
    void removeDestroyed();
    void physicsSteps();
    void removeScene(std::unique_ptr<Scene>& scene);

    Project project_;
    GameTime time_;
    Keyboard keyboard_;
    std::unique_ptr<SaveStore> store_;
    Random random_;
    Screen screen_;
    AudioMixer mixer_;
    ClipLibrary clips_;
    ContentCache content_;
    Log log_;
    DelayedCalls delayedCalls_{time_};
    RoutineScheduler routines_{time_};
    std::vector<EngineSystem*> systems_;
    std::vector<std::unique_ptr<EngineSystem>> ownedSystems_;
    std::unordered_map<std::type_index, EngineSystem*> systemsMade_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<Ref<GameObject>> removals_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Component*> pass_;
    std::atomic<std::uint64_t> hierarchyVersion_{1};
    std::uint64_t passVersion_ = 0;
    std::uint64_t sceneEpoch_ = 0;
    std::unique_ptr<SceneLoader> loader_;
    // Last, so that it goes first: the scenes it still frees may need the rest of the engine.
    SceneReclaimer reclaimer_;
};

template <class S>
S& Engine::system() {
    // Asked for by every renderer, collider and body as it comes and goes (thousands when a scene
    // opens or closes): a system made as S is found in one look, not by a cast tried on each.
    if (auto found = systemsMade_.find(std::type_index(typeid(S))); found != systemsMade_.end())
        return static_cast<S&>(*found->second);
    for (auto& owned : ownedSystems_)
        if (auto* s = dynamic_cast<S*>(owned.get())) return *s;
    auto made = std::make_unique<S>(*this);
    S& s = *made;
    ownedSystems_.push_back(std::move(made));
    systemsMade_.emplace(std::type_index(typeid(S)), &s);
    addSystem(s);
    return s;
}

template <class T>
std::vector<T*> Engine::findAll() const {
    std::vector<T*> found;
    for (Component* c : allComponents())
        if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
    return found;
}

}  // namespace freerun
