/*
 * Carries out requests to open, close and copy scene content, with slow work on other threads and
 * every change to the open scenes made on the main thread. Calls such as load, closeAsync,
 * loadAsync and instantiateAsync mostly note a request or start a worker; frameBoundary, called
 * once a frame, then publishes progress and puts results into the engine. All scene loads go
 * through readAndBuild and then open. A failed load passes through loadFailed, which may make the
 * next boundary go back to a scene that works. In lockstep the boundary waits for the workers, so
 * that progress does not depend on their speed.
 */
#include "platform/scenes/SceneLoader.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/scenes/SceneBuilder.h"
#include "platform/scenes/SceneError.h"
#include "platform/scenes/SceneFile.h"

namespace freerun {

namespace {
// How far reading the file takes a load; building the objects takes it up to `builtShare`,
// and opening the scene to 1.
constexpr float parsedShare = 0.3f;
constexpr float builtShare = 0.9f;
// In lockstep a load moves by this much of its work a frame.
constexpr float lockstepPart = 0.3f;
}  // namespace

/// A background load: the worker thread reads and builds; the main thread publishes progress
/// and opens the result.
struct SceneLoader::Background {
    std::string name;
    int index = 0;
    std::shared_ptr<LoadOperation> operation = std::make_shared<LoadOperation>();
    std::mutex mutex;
    std::condition_variable changed;
    float work = 0;  // guarded by mutex
    // Set under the mutex together with `result` and `error`, so once it is seen true there, both
    // are final.
    bool finished = false;
    std::unique_ptr<Scene> result;
    std::string error;
    // Set by the main thread without the mutex and read by the worker at each progress report,
    // hence atomic.
    std::atomic<bool> dropped = false;
    std::thread worker;
};

SceneLoader::SceneLoader(Engine& engine, const ComponentRegistry& registry, std::string contentRoot)
    : engine_(engine), registry_(registry), contentRoot_(std::move(contentRoot)) {}

// The threads and tasks use this loader's members, so all of them must end before any member is
// destroyed; destroying a thread that is still joinable would also end the program. Only the
// preparing thread is told to stop early, the others are waited for.
SceneLoader::~SceneLoader() {
    stopPreparing_ = true;
    if (preparer_.joinable()) preparer_.join();
    if (background_ && background_->worker.joinable()) background_->worker.join();
    for (PendingCopy& copy : copies_) copy.built.wait();
}

// Builds every scene of the build list once on its own thread and throws the scenes away; what
// remains is the parsed description in the engine's content cache, which readAndBuild finds later.
// A second call does nothing.
void SceneLoader::prepareContent() {
    if (preparer_.joinable()) return;
    preparer_ = std::thread([this] {
        // Thrown from the progress report to leave a build half done.
        struct Stopped {};
        const std::vector<std::string> scenes = engine_.project().scenes;
        for (std::size_t i = 0; i < scenes.size() && !stopPreparing_; ++i) {
            try {
                readAndBuild(scenes[i], static_cast<int>(i), [this](float) {
                    if (stopPreparing_) throw Stopped{};
                });
            } catch (const Stopped&) {
            } catch (const std::exception&) {
            }
        }
        prepared_ = true;
    });
}

std::string SceneLoader::scenePath(const std::string& name) const {
    return contentRoot_ + "/scenes/" + name + ".json";
}

// Runs on the main thread or on a worker, and touches no open scene: the result belongs to the
// caller until open() takes it. `progress` may throw to abandon the work, and both the preparing
// thread and a dropped background load rely on that.
std::unique_ptr<Scene> SceneLoader::readAndBuild(const std::string& name, int index,
                                                 const std::function<void(float)>& progress) const {
    std::string path = scenePath(name);
    // Read once and kept, as long as the file stays as it was: a scene opened again, or opened
    // after the content was prepared, only builds its objects.
    const auto description = engine_.content().get<SceneDescription>(ContentCache::keyOf(path), [&] {
        return std::make_shared<const SceneDescription>(SceneFile(registry_, engine_.project()).readScene(path));
    });
    progress(parsedShare);
    auto objects = SceneBuilder(engine_, path).build(description->roots, [&](std::size_t built, std::size_t total) {
        // Building covers the stretch from 0.3 to 0.9: with 5 of 10 objects built this reports 0.3
        // + 0.6 * 0.5 = 0.6. With no objects the callback is not called, so there is no division
        // by zero.
        progress(parsedShare + (builtShare - parsedShare) * static_cast<float>(built) / static_cast<float>(total));
    });
    auto scene = std::make_unique<Scene>(name, index);
    scene->setSky(description->sky);
    for (auto& o : objects) scene->addRoot(std::move(o));
    progress(builtShare);
    return scene;
}

Scene& SceneLoader::open(std::unique_ptr<Scene> scene) {
    origin_ = scene->name();
    // Copies asked for before this moment belong to the scene being replaced. The mark is needed
    // besides the pointer comparison in finishCopies, since a new scene could be given the address
    // of an old one.
    for (PendingCopy& copy : copies_) copy.dropped = true;
    return engine_.openScene(std::move(scene));
}

// `stranded` asks for the way back even though a scene is open; without it that happens only when
// no scene is active. The going back itself waits for the end of frameBoundary.
void SceneLoader::loadFailed(const std::string& message, bool stranded) {
    engine_.log().write(message);
    failure_ = message;
    if (stranded || !engine_.activeScene()) goBackDue_ = true;
}

std::optional<std::string> SceneLoader::takeFailure() { return std::exchange(failure_, std::nullopt); }

// Tries at most two scenes, and the first that opens ends the search. First comes the active
// scene, if it is in the build list, or else the last one opened; then the head of the build list,
// unless that is the same. With "Track" active and the list {"Menu", "Track"}, it tries "Track"
// and then "Menu". If neither opens, only the log tells of it.
void SceneLoader::goBack() {
    const Scene* current = engine_.activeScene();
    std::vector<std::string> ways;
    if (current && engine_.project().sceneIndex(current->name()) >= 0) ways.push_back(current->name());
    else if (!origin_.empty()) ways.push_back(origin_);
    if (!engine_.project().scenes.empty() && (ways.empty() || ways[0] != engine_.project().scenes.front()))
        ways.push_back(engine_.project().scenes.front());
    for (const std::string& name : ways) {
        try {
            open(readAndBuild(name, engine_.project().sceneIndex(name), [](float) {}));
            return;
        } catch (const SceneError& e) {
            engine_.log().write("cannot go back to scene \"" + name + "\": " + e.what());
        }
    }
}

// True means only that the load is noted; it takes place at the next frame boundary, where a
// broken file can still make it fail. Of several calls within one frame the last wins, as there is
// one pendingLoad_.
bool SceneLoader::load(const std::string& name) {
    int index = engine_.project().sceneIndex(name);
    if (index < 0) {
        loadFailed("cannot load scene \"" + name + "\": it is not in the build list", false);
        return false;
    }
    pendingLoad_ = index;
    return true;
}

bool SceneLoader::load(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(engine_.project().scenes.size())) {
        loadFailed("cannot load scene at build position " + std::to_string(buildIndex) + ": the build list has " +
                       std::to_string(engine_.project().scenes.size()) + " scenes",
                   false);
        return false;
    }
    pendingLoad_ = buildIndex;
    return true;
}

std::shared_ptr<LoadOperation> SceneLoader::loadAsync(const std::string& name) {
    int index = engine_.project().sceneIndex(name);
    if (index < 0) {
        loadFailed("cannot load scene \"" + name + "\": it is not in the build list", true);
        auto failed = std::make_shared<LoadOperation>();
        failed->done_ = failed->failed_ = true;
        return failed;
    }
    // Asked again while under way (a button pressed over and over), the load goes on as it was.
    if (background_ && background_->name == name) return background_->operation;
    if (background_) {
        // A newer load wins; the older one's worker stops at its next step.
        background_->dropped = true;
        // The join has to come before background_ is replaced, because the worker still writes to
        // the old Background. The caller is held up until the worker's next progress report, which
        // throws once `dropped` is set.
        background_->worker.join();
        background_->operation->done_ = background_->operation->failed_ = true;
        engine_.log().write("scene load of \"" + background_->name + "\" dropped for \"" + name + "\"");
    }
    background_ = std::make_unique<Background>();
    Background& bg = *background_;
    bg.name = name;
    bg.index = index;
    bg.worker = std::thread([this, &bg] {
        auto report = [&bg](float work) {
            if (bg.dropped) throw SceneError("dropped");
            std::lock_guard lock(bg.mutex);
            bg.work = work;
            bg.changed.notify_all();
        };
        std::unique_ptr<Scene> scene;
        std::string error;
        // An exception that left the thread function would end the program, so errors, the
        // "dropped" one included, are turned into text for finishBackground.
        try {
            scene = readAndBuild(bg.name, bg.index, report);
        } catch (const std::exception& e) {
            error = e.what();
        }
        std::lock_guard lock(bg.mutex);
        bg.result = std::move(scene);
        bg.error = std::move(error);
        bg.finished = true;
        bg.changed.notify_all();
    });
    return bg.operation;
}

std::shared_ptr<LoadOperation> SceneLoader::closeAsync(const std::string& name) {
    auto operation = std::make_shared<LoadOperation>();
    pendingCloses_.emplace_back(name, operation);
    return operation;
}

// Unlike load(), this opens the scene during the call and lets a SceneError through to the caller.
Scene& SceneLoader::openNow(const std::string& name) {
    int index = engine_.project().sceneIndex(name);
    if (index < 0) throw SceneError("cannot load scene \"" + name + "\": it is not in the build list");
    return open(readAndBuild(name, index, [](float) {}));
}

bool SceneLoader::hasPendingWork() const {
    return pendingLoad_ || !pendingCloses_.empty() || background_ || !copies_.empty();
}

// The order counts: closes go first, then the noted load, the background load and the finished
// copies. Going back comes last, so a failure in any earlier step is answered in the same call,
// and several failures lead to one return.
void SceneLoader::frameBoundary() {
    std::vector<std::pair<std::string, std::shared_ptr<LoadOperation>>> later;
    for (auto& [name, operation] : pendingCloses_) {
        // Closing the last open scene while another loads would leave nothing on the screen (the
        // loading panel included) until the new scene comes; it goes when that scene replaces it.
        if (background_ && engine_.openScenes().size() == 1 && engine_.openScenes()[0]->name() == name) {
            later.emplace_back(name, operation);
            continue;
        }
        if (!engine_.closeScene(name)) {
            engine_.log().write("cannot close scene \"" + name + "\": it is not open");
            operation->failed_ = true;
        }
        operation->progress_ = 1;
        operation->done_ = true;
    }
    // Only closes put off for the background load remain. finishBackground settles them when that
    // load ends.
    pendingCloses_ = std::move(later);

    if (pendingLoad_) {
        int index = *pendingLoad_;
        pendingLoad_.reset();
        const std::string& name = engine_.project().scenes[index];
        try {
            open(readAndBuild(name, index, [](float) {}));
        } catch (const SceneError& e) {
            loadFailed("cannot open scene \"" + name + "\": " + e.what(), false);
        }
    }

    if (background_) finishBackground();
    if (!copies_.empty()) finishCopies();
    if (std::exchange(goBackDue_, false)) goBack();
}

void SceneLoader::finishCopies() {
    std::vector<PendingCopy> waiting;
    for (PendingCopy& copy : copies_) {
        // Without lockstep an unfinished copy simply waits for a later boundary. In lockstep get()
        // below blocks instead, so a copy is always settled at the first boundary after its
        // request.
        if (!lockstep_ && copy.built.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            waiting.push_back(std::move(copy));
            continue;
        }
        LoadOperation& op = *copy.operation;
        op.done_ = true;
        op.progress_ = 1;
        std::unique_ptr<GameObject> object;
        try {
            // Rethrows here whatever the task threw, so a missing or broken template fails this
            // one copy and the rest go on.
            object = copy.built.get();
        } catch (const std::exception& e) {
            engine_.log().write("cannot copy template \"" + copy.name + "\": " + e.what());
            op.failed_ = true;
            continue;
        }
        const auto& open = engine_.openScenes();
        // The stored scene pointer is only compared, never followed, since that scene may have
        // been closed meanwhile. A copy requested with no active scene holds null, matches nothing
        // and fails.
        auto scene = std::find_if(open.begin(), open.end(), [&](const auto& s) { return &*s == copy.scene; });
        if (copy.dropped || scene == open.end()) {
            op.failed_ = true;
            continue;
        }
        (*scene)->addRoot(std::move(object));
    }
    copies_ = std::move(waiting);
}

void SceneLoader::finishBackground() {
    Background& bg = *background_;
    LoadOperation& op = *bg.operation;
    std::unique_lock lock(bg.mutex);
    if (lockstep_) {
        // Each boundary moves progress one fixed step: 0.3, 0.6, 0.9, and at the fourth call the
        // scene opens and progress becomes 1. The worker is waited for whenever it is behind the
        // step.
        float target = std::min(builtShare, op.progress_ + lockstepPart);
        if (op.progress_ < builtShare) {
            // The small tolerance absorbs float rounding, as the worker and this function reach
            // the same share by different sums.
            bg.changed.wait(lock, [&] { return bg.finished || bg.work >= target - 1e-6f; });
            // A load that has already failed does not step on through the remaining shares; it
            // falls through and its failure is handled at this boundary.
            if (!bg.finished || bg.error.empty()) {
                op.progress_ = target;
                return;
            }
        }
        bg.changed.wait(lock, [&] { return bg.finished; });
    } else {
        op.progress_ = std::max(op.progress_, bg.work);
        if (!bg.finished) return;
    }
    std::unique_ptr<Scene> scene = std::move(bg.result);
    const bool opened = scene != nullptr;
    std::string message = "cannot open scene \"" + bg.name + "\": " + bg.error;
    // What is needed has been taken out of bg by now. The mutex must be released and the worker
    // joined before the reset below destroys both, and the operation is held by a pointer of its
    // own, because `op` refers into bg.
    lock.unlock();
    bg.worker.join();
    auto operation = bg.operation;
    // Cleared before the scene opens, so that a load requested while it opens starts afresh
    // instead of meeting this finished one.
    background_.reset();
    if (opened) {
        open(std::move(scene));
        operation->progress_ = 1;
    } else {
        loadFailed(message, true);
        operation->failed_ = true;
    }
    // The closes that waited for this load are done: opening the scene closed the others, and
    // the way back from a failed one opens the scene afresh.
    for (auto& [name, close] : pendingCloses_) {
        close->progress_ = 1;
        close->done_ = true;
        close->failed_ = !opened;
    }
    pendingCloses_.clear();
    operation->done_ = true;
}

std::string SceneLoader::templatePath(const std::string& name) const {
    return contentRoot_ + "/templates/" + name + ".json";
}

// False means there is no such template; a template that exists but is broken throws. The name
// becomes part of a path, so one containing '/' or ".." is refused. A template that passed is kept
// in templates_ and not read again.
bool SceneLoader::checkTemplate(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos ||
        !std::filesystem::is_regular_file(templatePath(name)))
        return false;
    {
        // The lock covers just the lookup, not the reading and trial build below, since that build
        // can come back into this function for another template.
        std::lock_guard lock(templatesMutex_);
        if (templates_.count(name)) return true;
    }
    // A template that names itself, or names one that names it back, is checked further up.
    thread_local std::set<std::string> underCheck;
    const std::string path = templatePath(name);
    // If A names B and B names A, checking A leads to B and then to A again, where the insert
    // fails and true ends the circle. The set is per thread, so two threads checking the same
    // template do not take each other for a circle.
    if (!underCheck.insert(path).second) return true;
    struct Done {
        const std::string& path;
        ~Done() { underCheck.erase(path); }
    } done{path};

    ObjectDescription description = SceneFile(registry_, engine_.project()).readTemplate(path);
    // The trial copy is dropped unopened, so none of its hooks run.
    SceneBuilder(engine_, path).build({description});
    std::lock_guard lock(templatesMutex_);
    // If another thread finished the same check first, emplace keeps the entry that is already
    // there.
    templates_.emplace(name, std::move(description));
    return true;
}

GameObject& SceneLoader::instantiate(const std::string& name, Vec3 position, Vec3 rotation) {
    if (!checkTemplate(name)) throw SceneError("no template \"" + name + "\" in " + contentRoot_ + "/templates");
    const ObjectDescription* description = nullptr;
    {
        std::lock_guard lock(templatesMutex_);
        // The pointer is used after the lock is released. That relies on entries staying in place
        // while others are added; nothing here replaces or removes one.
        description = &templates_.at(name);
    }
    auto objects = SceneBuilder(engine_, templatePath(name)).build({*description});
    GameObject& copy = *objects.front();
    // The place is set before the copy joins the scene, so hooks run on joining already see it
    // there.
    copy.transform().setPosition(position);
    copy.transform().setEulerAngles(rotation);
    if (!engine_.activeScene()) throw SceneError("cannot copy template \"" + name + "\": no scene is open");
    return engine_.activeScene()->addRoot(std::move(objects.front()));
}

std::shared_ptr<LoadOperation> SceneLoader::instantiateAsync(const std::string& name) {
    PendingCopy copy{name, engine_.activeScene(), {}, std::make_shared<LoadOperation>()};
    // The launch policy is needed: a deferred task would never report ready to the zero-second
    // wait in finishCopies. The object keeps the position its template gives, and joins the scene
    // that was active at the time of the request.
    copy.built = std::async(std::launch::async, [this, name] {
        if (!checkTemplate(name)) throw SceneError("no template \"" + name + "\" in " + contentRoot_ + "/templates");
        const ObjectDescription* description = nullptr;
        {
            std::lock_guard lock(templatesMutex_);
            description = &templates_.at(name);
        }
        auto objects = SceneBuilder(engine_, templatePath(name)).build({*description});
        return std::move(objects.front());
    });
    copies_.push_back(std::move(copy));
    return copies_.back().operation;
}

}  // namespace freerun
