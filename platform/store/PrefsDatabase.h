#pragma once

#include "platform/store/SaveEntry.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace freerun {

class WalCheckpointer;

/// The prefs table on one SQLite connection, with the per-key statements prepared once. A file's
/// log is copied back into it by a checkpointer of its own, so saves never wait for that.
class PrefsDatabase {
public:
    enum class Health {
        Ready,     ///< Readable and writable.
        Damaged,   ///< Not a database, corrupt, or its prefs table is not ours.
        Unusable,  ///< Cannot be opened or written (permissions, locks, I/O).
    };

    /// Opens or creates the file in WAL mode and checks it; see health().
    explicit PrefsDatabase(const std::filesystem::path& file);
    /// A private database held in memory only.
    PrefsDatabase();
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    Health health() const { return health_; }
    /// Why the database is not Ready, or why the last write failed, in SQLite's words.
    const std::string& problem() const { return problem_; }

    /// True if the key holds a float or an integer.
    bool has(const std::string& key) const;
    /// The float under key; nullopt if missing, an integer, or unreadable.
    std::optional<float> findFloat(const std::string& key) const;
    /// The integer under key; nullopt if missing, a float, or unreadable.
    std::optional<int> findInt(const std::string& key) const;
    /// Replaces whatever the key held and commits; false (see problem()) if the write failed.
    bool storeFloat(const std::string& key, float value);
    bool storeInt(const std::string& key, int value);
    /// Replaces every key's value in one transaction: all are committed, or (false) none.
    bool storeFloats(const std::vector<std::pair<std::string, float>>& values);
    /// Every readable row, sorted by key bytes.
    std::vector<SaveEntry> entries() const;

    /// The rows of a file that cannot be opened for writing, read without touching it; empty if unreadable.
    static std::vector<SaveEntry> readUntouched(const std::filesystem::path& file);

private:
    struct Found {
        enum class Kind { Missing, Float, Int };
        Kind kind = Kind::Missing;
        float floatValue = 0.0f;
        int intValue = 0;
    };

    static Found readRow(sqlite3_stmt* row, int typeColumn);
    static std::vector<SaveEntry> listEntries(sqlite3* db);
    void openFile(const std::filesystem::path& file);
    bool connect(const std::filesystem::path& file, int flags);
    /// Opens the file with `flags` and checks that it is a sound database holding our table.
    bool looksSound(const std::filesystem::path& file, int flags);
    /// True if the last failure was a leftover journal or WAL that a read-only connection may not recover.
    bool needsAWriterToRecover() const;
    void close();
    void prepareStatements();
    bool run(const char* sql);
    bool passesQuickCheck();
    bool prefsLayoutIsOurs();
    void fail(Health health, std::string problem);
    void failAfter(int rc);
    Found lookup(const std::string& key) const;
    bool commitUpsert(const std::string& key);

    sqlite3* db_ = nullptr;
    std::unique_ptr<WalCheckpointer> checkpointer_;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    Health health_ = Health::Unusable;
    std::string problem_;
};

}  // namespace freerun
