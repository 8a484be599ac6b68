#include "platform/core/SceneReclaimer.h"

#include "platform/core/Scene.h"

namespace freerun {

SceneReclaimer::~SceneReclaimer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void SceneReclaimer::reclaim(std::unique_ptr<Scene> scene) {
    {
        std::lock_guard lock(mutex_);
        queued_.push_back(std::move(scene));
        // The worker starts with the first scene to close: most runs (a test, a headless run of
        // one scene) never close one.
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    changed_.notify_all();
}

void SceneReclaimer::wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return queued_.empty() && !freeing_; });
}

void SceneReclaimer::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !queued_.empty(); });
        if (queued_.empty()) return;
        std::vector<std::unique_ptr<Scene>> batch;
        batch.swap(queued_);
        freeing_ = true;
        lock.unlock();
        batch.clear();
        lock.lock();
        freeing_ = false;
        changed_.notify_all();
    }
}

}  // namespace freerun
