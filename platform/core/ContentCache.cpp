#include "platform/core/ContentCache.h"

#include <sys/stat.h>

namespace freerun {

std::string ContentCache::keyOf(const std::string& path) {
    // One look at the file for both: templates copied in play ask for their models' keys.
    struct stat file {};
    // Making something from a file that cannot be looked at fails, and failures are not kept.
    if (::stat(path.c_str(), &file) != 0) return path;
    return path + " " + std::to_string(file.st_size) + " " + std::to_string(file.st_mtim.tv_sec) + "." +
           std::to_string(file.st_mtim.tv_nsec);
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
