#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace freerun {

class Scene;

/// Lets go of closed scenes on a worker of its own. Once a scene's disabled and destroyed hooks
/// have run and every reference to its objects reads as none, nothing in the game reaches them
/// any more, so freeing thousands of objects (their components, bodies, shapes and meshes) need
/// not hold up the frame that opens the next scene.
class SceneReclaimer {
public:
    SceneReclaimer() = default;
    /// Waits for the scenes still being freed.
    ~SceneReclaimer();
    SceneReclaimer(const SceneReclaimer&) = delete;
    SceneReclaimer& operator=(const SceneReclaimer&) = delete;

    /// Frees `scene` on the worker. Its hooks must have run and its references ended.
    void reclaim(std::unique_ptr<Scene> scene);
    /// Returns once every scene handed over so far is freed.
    void wait();

private:
    void work();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<Scene>> queued_;
    bool freeing_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace freerun
