#pragma once

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace freerun {

/// What the game makes from its content (sounds, road meshes), each thing made once and shared
/// from then on. The first to ask for a thing makes it, on its own thread; whoever asks for it
/// meanwhile waits for that rather than making it again. Safe to use from several threads at once.
class ContentCache {
public:
    using Made = std::shared_ptr<const void>;
    using Maker = std::function<Made()>;

    /// The thing kept under `key`, made by `make` if nobody has made it. If `make` throws, the
    /// ones waiting for it get the same exception, and the next to ask tries again.
    Made get(const std::string& key, const Maker& make);

    /// A key for what is made from the content file at `path`: the path, with the file's size and
    /// the time it was last written, so that a file written anew makes its things anew.
    static std::string keyOf(const std::string& path);

    /// The same, for things of type T: every caller of one key must ask for the same type.
    template <class T>
    std::shared_ptr<const T> get(const std::string& key, const std::function<std::shared_ptr<const T>()>& make) {
        return std::static_pointer_cast<const T>(get(key, Maker([&make] { return Made(make()); })));
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::shared_future<Made>> made_;
};

}  // namespace freerun
