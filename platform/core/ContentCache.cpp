#include "platform/core/ContentCache.h"

#include <filesystem>

namespace freerun {

std::string ContentCache::keyOf(const std::string& path) {
    std::error_code sizeFailed, timeFailed;
    const auto size = std::filesystem::file_size(path, sizeFailed);
    const auto written = std::filesystem::last_write_time(path, timeFailed);
    // Making something from a file that cannot be looked at fails, and failures are not kept.
    if (sizeFailed || timeFailed) return path;
    return path + " " + std::to_string(size) + " " + std::to_string(written.time_since_epoch().count());
}

ContentCache::Made ContentCache::get(const std::string& key, const Maker& make) {
    std::promise<Made> making;
    std::shared_future<Made> madeElsewhere;
    {
        std::lock_guard lock(mutex_);
        if (auto it = made_.find(key); it != made_.end()) {
            madeElsewhere = it->second;
        } else {
            made_.emplace(key, making.get_future().share());
        }
    }
    if (madeElsewhere.valid()) return madeElsewhere.get();
    try {
        Made made = make();
        making.set_value(made);
        return made;
    } catch (...) {
        making.set_exception(std::current_exception());
        std::lock_guard lock(mutex_);
        made_.erase(key);
        throw;
    }
}

}  // namespace freerun
