#pragma once

#include <atomic>
#include <condition_variable>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Vec3.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/LoadOperation.h"
#include "platform/scenes/ObjectDescription.h"

namespace freerun {

class Engine;
class GameObject;
class Scene;

/// Opens scenes from `content/scenes/NAME.json` and copies templates from
/// `content/templates/NAME.json`. Every load replaces the open scenes, at a frame boundary.
///
/// A load that fails (a scene the build list lacks, a broken file) is logged with what failed.
/// One that had the player waiting (a background load behind a loading panel, or one that left
/// nothing open) takes the player back at the next frame boundary: the scene they came from is
/// opened again afresh, or failing that the build list's first scene, where the game starts.
class SceneLoader {
public:
    SceneLoader(Engine& engine, const ComponentRegistry& registry, std::string contentRoot);
    ~SceneLoader();

    /// Loads `name` at the next frame boundary; false (and a log line) if the build list has none.
    bool load(const std::string& name);
    /// Loads the scene at `buildIndex` of the build list at the next frame boundary.
    bool load(int buildIndex);
    /// Starts reading and building `name` on a worker thread; the scene replaces the open ones
    /// at the first frame boundary after the work is done.
    std::shared_ptr<LoadOperation> loadAsync(const std::string& name);
    /// Closes the open scene `name` at the next frame boundary; the only open scene, while a
    /// background load is under way, stays until the loaded scene replaces it.
    std::shared_ptr<LoadOperation> closeAsync(const std::string& name);
    /// Reads, builds and opens `name` now; a broken scene throws SceneError and the open scenes
    /// stay as they were.
    Scene& openNow(const std::string& name);

    /// A copy of the template `name` as a new root of the active scene, at a world pose (Euler
    /// degrees); its created and enabled hooks run before this returns. A template that a loaded
    /// scene names was checked with it, so its copies cannot fail; any other is read and checked
    /// now, and a broken one throws SceneError.
    GameObject& instantiate(const std::string& name, Vec3 position, Vec3 rotation);
    /// Starts reading and building a copy of the template `name` on a worker thread, for things
    /// too heavy to make while a frame waits (a road network, a city). At the first frame boundary
    /// after the work is done (in lockstep, the next one, waiting for it) the copy joins the scene
    /// that was active when it was asked for as a new root, at its template's pose, and its
    /// created and enabled hooks run; if that scene has closed by then, it is dropped. A broken
    /// or missing template is logged, and the operation ends failed.
    std::shared_ptr<LoadOperation> instantiateAsync(const std::string& name);
    /// Whether content/templates/NAME.json exists. The first time, the template is read and a
    /// trial copy built (the templates it names in turn), so that every problem a copy could have
    /// throws SceneError here, naming the template file, the place in it and the problem. Safe on
    /// the loader's worker.
    bool checkTemplate(const std::string& name);
    const std::string& contentRoot() const { return contentRoot_; }
    /// The road network file the player named with --map, which a scene's roads name "--map".
    void setCommandLineMap(std::string path) { commandLineMap_ = std::move(path); }
    const std::string& commandLineMap() const { return commandLineMap_; }

    /// In lockstep, background loads advance by fixed parts of their work per frame, waiting for
    /// the worker where needed, so that a run repeats frame for frame (headless runs).
    void setLockstep(bool on) { lockstep_ = on; }
    /// Reads and builds every scene of the build list once, in order, on a worker of its own, and
    /// throws the objects away: the scene files read and what their fields are made from (sounds,
    /// road meshes) are kept, so that a scene opened later, at once or in the background, only
    /// builds its objects. A scene that does not load is passed over; its own load reports why.
    /// The work stops, between two objects, when the loader goes.
    void prepareContent();
    /// Whether that work has begun and is not yet done.
    bool preparingContent() const { return preparer_.joinable() && !prepared_; }
    bool hasPendingWork() const;

    /// Frame phase 2, called by the engine: closes, immediate loads, finished background loads,
    /// the way back from a failed one.
    void frameBoundary();

    /// What the last failed load since the previous call said, if one failed: a run that must
    /// not go on past a broken scene (a headless one) ends with it.
    std::optional<std::string> takeFailure();

private:
    struct Background;
    /// A template copy under way on a worker.
    struct PendingCopy {
        std::string name;
        const Scene* scene;
        std::future<std::unique_ptr<GameObject>> built;
        std::shared_ptr<LoadOperation> operation;
        /// The scene it was asked for has closed.
        bool dropped = false;
    };

    std::unique_ptr<Scene> readAndBuild(const std::string& name, int index,
                                        const std::function<void(float)>& progress) const;
    std::string scenePath(const std::string& name) const;
    std::string templatePath(const std::string& name) const;
    void finishBackground();
    void finishCopies();
    Scene& open(std::unique_ptr<Scene> scene);
    /// Logs and keeps the failure; `stranded` if the player waits on it and must be taken back.
    void loadFailed(const std::string& message, bool stranded);
    void goBack();

    Engine& engine_;
    const ComponentRegistry& registry_;
    std::string contentRoot_;
    std::string commandLineMap_;
    bool lockstep_ = false;
    /// The scene the player is on, as the loader last opened it: where a failed load goes back to.
    std::string origin_;
    bool goBackDue_ = false;
    std::optional<std::string> failure_;
    std::optional<int> pendingLoad_;
    std::vector<std::pair<std::string, std::shared_ptr<LoadOperation>>> pendingCloses_;
    std::unique_ptr<Background> background_;
    std::vector<PendingCopy> copies_;
    /// The checked templates by name; filled from the worker as well as the main thread.
    std::map<std::string, ObjectDescription> templates_;
    mutable std::mutex templatesMutex_;
    std::atomic<bool> stopPreparing_{false};
    std::atomic<bool> prepared_{false};
    std::thread preparer_;
};

}  // namespace freerun
