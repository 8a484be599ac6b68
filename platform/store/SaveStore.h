#pragma once

#include "platform/store/SaveEntry.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace freerun {

class PrefsDatabase;

/// The player's settings: a float or an integer under each string key, every save committed to an
/// SQLite file at once. A damaged file is moved aside; a file that cannot be written gives way to
/// memory for the rest of the run. No operation throws.
class SaveStore {
public:
    using Entry = SaveEntry;
    using Warn = std::function<void(const std::string&)>;

    /// Opens or creates the store at `file`, creating missing folders; each problem is one line to `warn`.
    explicit SaveStore(std::filesystem::path file, Warn warn = {});
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    /// A store held in memory only, for an engine that keeps nothing (tests, tools).
    static std::unique_ptr<SaveStore> inMemory();

    /// `$XDG_DATA_HOME/freerun/save.sqlite`, or `$HOME/.local/share/freerun/save.sqlite` if that is unset or empty.
    static std::filesystem::path defaultPath();

    /// True if a float or an integer is stored under key.
    bool hasKey(const std::string& key) const;
    /// The float under key; fallback if the key is missing or holds an integer.
    float loadFloat(const std::string& key, float fallback) const;
    /// The integer under key; fallback if the key is missing or holds a float.
    int loadInt(const std::string& key, int fallback) const;
    /// The integer under key; 0 if the key is missing or holds a float.
    int loadInt(const std::string& key) const;
    /// Stores and commits, replacing whatever the key held; NaN is refused with a warning.
    void saveFloat(const std::string& key, float value);
    /// Stores and commits, replacing whatever the key held.
    void saveInt(const std::string& key, int value);
    /// Stores several floats in one commit, so that a crash keeps all of them or none (a level
    /// and the slider position it came from must agree); NaN in any refuses them all with a warning.
    void saveFloats(const std::vector<std::pair<std::string, float>>& values);
    /// Every setting, sorted by key.
    std::vector<Entry> entries() const;

    /// The file the store was opened on.
    const std::filesystem::path& path() const { return path_; }
    /// False once the store has fallen back to memory for the rest of the run.
    bool persistent() const { return persistent_; }

private:
    SaveStore();
    bool moveDamagedAside();
    void fallBackToMemory(std::string reason);
    void useMemory(const std::vector<Entry>& carried);
    void warn(const std::string& line) const;

    std::filesystem::path path_;
    Warn warn_;
    std::unique_ptr<PrefsDatabase> db_;
    bool persistent_ = true;
};

}  // namespace freerun
