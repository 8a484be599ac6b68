/*
 * Serves settings from one database: the file while it can be used, otherwise a copy in memory, so
 * callers of the save methods need not handle storage errors. On construction a damaged file is
 * moved aside and a fresh one tried; whatever is still not Ready leads to memory. A save that
 * fails later makes the same switch and is then repeated there. The switch is one way for the life
 * of the store, and it is reported through the warning callback if there is one.
 */
#include "platform/store/SaveStore.h"

#include "platform/store/DamagedAsidePath.h"
#include "platform/store/PrefsDatabase.h"

#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace freerun {

namespace {

using Health = PrefsDatabase::Health;

std::filesystem::path withSuffix(const std::filesystem::path& file, const char* suffix) {
    return file.string() + suffix;
}

// An empty HOME counts as unset, and the user database is asked next. With neither, the path is
// empty and defaultPath becomes relative to the working folder.
std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
    return {};
}

}  // namespace

SaveStore::SaveStore(std::filesystem::path file, Warn warn) : path_(std::move(file)), warn_(std::move(warn)) {
    std::error_code ignored;
    // Should this fail, SQLite cannot create the file either, and that is reported below.
    std::filesystem::create_directories(path_.parent_path(), ignored);
    db_ = std::make_unique<PrefsDatabase>(path_);
    // False means that the store has already switched to memory and warned, so returning avoids a
    // second warning. Otherwise db_ is now the fresh database, whose own health is judged next.
    if (db_->health() == Health::Damaged && !moveDamagedAside()) return;
    if (db_->health() != Health::Ready) fallBackToMemory(db_->problem());
}

SaveStore::SaveStore() : db_(std::make_unique<PrefsDatabase>()), persistent_(false) {}

SaveStore::~SaveStore() = default;

std::unique_ptr<SaveStore> SaveStore::inMemory() { return std::unique_ptr<SaveStore>(new SaveStore()); }

// With XDG_DATA_HOME set to /data this gives /data/freerun/save.sqlite; an empty value counts as
// unset.
std::filesystem::path SaveStore::defaultPath() {
    std::filesystem::path dataHome;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dataHome = xdg;
    } else {
        dataHome = homeFolder() / ".local" / "share";
    }
    return dataHome / "freerun" / "save.sqlite";
}

bool SaveStore::hasKey(const std::string& key) const { return db_->has(key); }

// Types are not converted: after saveInt("x", 3), loadFloat("x", 1.5f) returns 1.5.
float SaveStore::loadFloat(const std::string& key, float fallback) const {
    return db_->findFloat(key).value_or(fallback);
}

int SaveStore::loadInt(const std::string& key, int fallback) const { return db_->findInt(key).value_or(fallback); }

int SaveStore::loadInt(const std::string& key) const { return loadInt(key, 0); }

void SaveStore::saveFloat(const std::string& key, float value) {
    // SQLite turns NaN into NULL, which the NOT NULL value column rejects; without this check that
    // failed write would send the whole store to memory.
    if (std::isnan(value)) {
        warn("save store: refused to save NaN under '" + key + "'; it keeps its earlier value");
        return;
    }
    // A store already in memory has nothing further to fall back to, so a failed write ends here.
    if (db_->storeFloat(key, value) || !persistent_) return;
    fallBackToMemory(db_->problem());
    // The memory copy was filled from what the file held, which lacks this value, so the write is
    // repeated.
    db_->storeFloat(key, value);
}

void SaveStore::saveInt(const std::string& key, int value) {
    if (db_->storeInt(key, value) || !persistent_) return;
    fallBackToMemory(db_->problem());
    db_->storeInt(key, value);
}

void SaveStore::saveFloats(const std::vector<std::pair<std::string, float>>& values) {
    // All values are checked before any is written, so a NaN in the last one refuses the whole
    // group.
    for (const auto& [key, value] : values) {
        if (std::isnan(value)) {
            warn("save store: refused to save NaN under '" + key + "'; it and the values saved with it keep their "
                 "earlier values");
            return;
        }
    }
    if (db_->storeFloats(values) || !persistent_) return;
    fallBackToMemory(db_->problem());
    db_->storeFloats(values);
}

std::vector<SaveStore::Entry> SaveStore::entries() const { return db_->entries(); }

bool SaveStore::moveDamagedAside() {
    // Copied because the text belongs to the database that the next line destroys.
    const std::string problem = db_->problem();
    db_.reset();  // closed before its file moves
    const std::filesystem::path aside = damagedAsidePath(path_, std::time(nullptr));
    std::error_code failed;
    std::filesystem::rename(path_, aside, failed);
    if (failed) {
        warn("save store: " + path_.string() + " is damaged (" + problem + ") and could not be moved to " +
             aside.string() + " (" + failed.message() + "); settings stay in memory for this run");
        useMemory({});
        return false;
    }
    // A leftover WAL would be replayed into the fresh database, so one with content goes along with its file.
    const std::filesystem::path wal = withSuffix(path_, "-wal");
    std::error_code ignored;
    // On an error such as a missing log, file_size returns the largest possible number, which is
    // above 0, so the error code has to be tested as well.
    if (std::filesystem::file_size(wal, ignored) > 0 && !ignored) {
        std::filesystem::rename(wal, withSuffix(aside, "-wal"), ignored);
    }
    std::filesystem::remove(wal, ignored);
    // The -shm file is only an index of the log, which SQLite rebuilds, so it is not kept.
    std::filesystem::remove(withSuffix(path_, "-shm"), ignored);
    warn("save store: " + path_.string() + " is damaged (" + problem + "); moved it to " + aside.string() +
         " and started a fresh one");
    db_ = std::make_unique<PrefsDatabase>(path_);
    return true;
}

// The reason is taken by value because callers pass db_->problem(), a reference into the database
// that useMemory replaces before the warning is written.
void SaveStore::fallBackToMemory(std::string reason) {
    // Whatever the file still holds stays readable for the run.
    const bool readable = db_ && db_->health() == Health::Ready;
    // The rows are listed in full before useMemory drops the old connection. A database that never
    // became Ready is read through a separate read-only connection instead.
    useMemory(readable ? db_->entries() : PrefsDatabase::readUntouched(path_));
    warn("save store: cannot write " + path_.string() + " (" + reason + "); settings stay in memory for this run");
}

// Writes straight to the new database rather than through saveFloat and saveInt, which could start
// another fallback while persistent_ is still true.
void SaveStore::useMemory(const std::vector<Entry>& carried) {
    db_ = std::make_unique<PrefsDatabase>();
    for (const Entry& entry : carried) {
        if (entry.type == Entry::Type::Float) {
            db_->storeFloat(entry.key, entry.floatValue);
        } else {
            db_->storeInt(entry.key, entry.intValue);
        }
    }
    persistent_ = false;
}

void SaveStore::warn(const std::string& line) const {
    if (!warn_) return;
    // A failing log sink must not cost the player a save.
    try {
        warn_(line);
    } catch (...) {
    }
}

}  // namespace freerun
