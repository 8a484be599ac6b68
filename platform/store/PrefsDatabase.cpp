/*
 * Keeps typed settings in one SQLite table and judges whether a file is fit for use before writing
 * to it. A file that exists is checked over a read-only connection first, then opened again for
 * writing, where the table, WAL mode and the prepared statements are set up; health becomes Ready
 * only when that last step succeeds. Lookups and listings decode rows through the same reader, so
 * they agree on which rows count. Writes share one upsert statement and leave SQLite's message in
 * problem_ when it fails. Without the prepared statements, lookups find nothing and writes return
 * false.
 */
#include "platform/store/PrefsDatabase.h"

#include "platform/store/WalCheckpointer.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>

namespace freerun {

namespace {

// Codes in the type column; the value column has no affinity, so SQLite keeps REAL and INTEGER apart too.
constexpr int kFloatType = 0;
// Both codes are stored in files: renumbering them would make readRow pass over existing rows,
// since code and storage class would no longer agree.
constexpr int kIntType = 1;

// Long enough to ride out another process's commit, short enough not to stall a slider drag.
constexpr int kBusyTimeoutMs = 250;

// Must stay in step with kExpected in prefsLayoutIsOurs, or files created here would be judged
// damaged the next time they are opened.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY, type INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID";
// pk is the column's 1-based place in the primary key, 0 outside it. Ordering by cid lets the
// columns be compared by position.
constexpr const char* kTableLayout = "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid";
constexpr const char* kSelect = "SELECT type, value FROM prefs WHERE key = ?1";
// Type and value change together, so a key can go from float to integer without keeping a stale
// type code.
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs ORDER BY key";

// The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX, 779, is 3 * 256 + 11
// and so counts as SQLITE_CORRUPT, 11.
bool meansDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The text is fetched before its length because fetching may convert the value and change its
// size. NULL becomes an empty string.
std::string columnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, column))) : std::string();
}

// immutable=1 reads a WAL database even where its -shm and -wal files cannot be created.
std::string immutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    // Other characters are percent-encoded so that a ? or # in a path cannot end the file part of
    // the URI: "a b?" becomes "a%20b%3F". The unsigned type keeps isalnum defined and the hex at
    // two digits for bytes above 127.
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

PrefsDatabase::PrefsDatabase(const std::filesystem::path& file) { openFile(file); }

// A memory database has no file to check and no log to copy back, so it skips both the soundness
// checks and the checkpointer.
PrefsDatabase::PrefsDatabase() {
    const int rc = sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        failAfter(rc);
    } else if (run(kCreateTable)) {
        prepareStatements();
    }
}

PrefsDatabase::~PrefsDatabase() {
    // The checkpointer was handed db_, so it goes before the connection does. Statements are
    // finalized next, because sqlite3_close refuses while any remain. Null pointers are harmless
    // to these calls, which covers a database that never opened.
    checkpointer_.reset();
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
}

void PrefsDatabase::openFile(const std::filesystem::path& file) {
    std::error_code ignored;
    if (std::filesystem::exists(file, ignored)) {
        // Looked over read-only first: a writer would checkpoint a leftover WAL into a damaged file on
        // closing, and a damaged file should move aside as it was found.
        bool sound = looksSound(file, SQLITE_OPEN_READONLY);
        if (!sound && needsAWriterToRecover()) {
            // A crash mid-commit leaves a hot journal that only a writer may roll back; rolling it
            // back restores the last commit, so a writer looks the file over again.
            close();
            sound = looksSound(file, SQLITE_OPEN_READWRITE);
        }
        // The failed check has already set health_ and problem_; the destructor closes the handle.
        if (!sound) return;
        // connect overwrites db_, so the checking connection has to be closed first or it would
        // leak.
        close();
    }
    if (!connect(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) return;
    // SQLite quietly opens a file it may not write as read-only; saves would fail one by one.
    if (sqlite3_db_readonly(db_, "main") == 1) return fail(Health::Unusable, "the file is read-only");
    // In WAL mode, NORMAL syncs the log at checkpoints rather than at each commit: saves stay
    // quick, and a power cut may lose the latest ones without corrupting the file.
    if (!run(kCreateTable) || !run("PRAGMA journal_mode=WAL") || !run("PRAGMA synchronous=NORMAL")) return;
    prepareStatements();
    if (health_ == Health::Ready) checkpointer_ = std::make_unique<WalCheckpointer>(file, db_);
}

// Stops at the first failure, so problem_ describes the earliest one and the layout is read only
// from a file that passed the integrity check.
bool PrefsDatabase::looksSound(const std::filesystem::path& file, int flags) {
    return connect(file, flags) && passesQuickCheck() && prefsLayoutIsOurs();
}

// Reads the error code from the connection itself, so it must be asked before close().
bool PrefsDatabase::needsAWriterToRecover() const {
    if (!db_) return false;
    const int rc = sqlite3_extended_errcode(db_);
    return rc == SQLITE_READONLY_ROLLBACK || rc == SQLITE_READONLY_RECOVERY;
}

// Only for connections without prepared statements, as openFile uses it. Clearing the pointer
// keeps the destructor from closing the handle twice.
void PrefsDatabase::close() {
    sqlite3_close(db_);
    db_ = nullptr;
}

bool PrefsDatabase::connect(const std::filesystem::path& file, int flags) {
    // A failed open can still hand back a handle; failAfter takes its message from it, and it
    // still needs closing.
    const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        failAfter(rc);
        return false;
    }
    // From here on calls return extended codes, which is why meansDamage masks them.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    return true;
}

// The final step for files and memory alike. Clearing problem_ also drops the complaint of a
// read-only check that a writer has since put right.
void PrefsDatabase::prepareStatements() {
    int rc = sqlite3_prepare_v3(db_, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &select_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc != SQLITE_OK) return failAfter(rc);
    health_ = Health::Ready;
    problem_.clear();
}

// For setup only, since a failure changes health_. storeFloats calls sqlite3_exec directly, so a
// failed save leaves the database Ready and its rows can still be listed.
bool PrefsDatabase::run(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) failAfter(rc);
    return rc == SQLITE_OK;
}

// The check yields one row: "ok", or the first problem found, which means damage. If it cannot run
// at all, the result code decides: a file that is no database is Damaged, a locked one Unusable.
bool PrefsDatabase::passesQuickCheck() {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    bool passed = false;
    if (rc == SQLITE_ROW) {
        const std::string verdict = columnText(check, 0);
        passed = verdict == "ok";
        if (!passed) fail(Health::Damaged, verdict);
    } else {
        failAfter(rc);
    }
    sqlite3_finalize(check);
    return passed;
}

bool PrefsDatabase::prefsLayoutIsOurs() {
    struct Column {
        const char* name;
        const char* type;
        int primaryKey;
    };
    static constexpr Column kExpected[] = {{"key", "TEXT", 1}, {"type", "INTEGER", 0}, {"value", "", 0}};

    sqlite3_stmt* layout = nullptr;
    const int rc = sqlite3_prepare_v2(db_, kTableLayout, -1, &layout, nullptr);
    if (rc != SQLITE_OK) {
        failAfter(rc);
        return false;
    }
    size_t seen = 0;
    bool matches = true;
    // A fourth column fails the bounds test before kExpected is indexed. A table with only the
    // first two columns ends the loop still matching with seen at 2, which the count check below
    // catches.
    while (matches && sqlite3_step(layout) == SQLITE_ROW) {
        matches = seen < std::size(kExpected) && columnText(layout, 0) == kExpected[seen].name &&
                  columnText(layout, 1) == kExpected[seen].type &&
                  sqlite3_column_int(layout, 2) == kExpected[seen].primaryKey;
        ++seen;
    }
    sqlite3_finalize(layout);
    if (seen == 0) return true;  // no prefs table yet
    if (!matches || seen != std::size(kExpected)) {
        fail(Health::Damaged, "its prefs table has a layout this game does not write");
        return false;
    }
    return true;
}

void PrefsDatabase::fail(Health health, std::string problem) {
    health_ = health;
    problem_ = std::move(problem);
}

void PrefsDatabase::failAfter(int rc) {
    // The connection's message is the more specific one; without a handle only the general text
    // for the code is left.
    fail(meansDamage(rc) ? Health::Damaged : Health::Unusable, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
}

// Expects the value column right after the type column: lookup passes 0, listEntries 1 because the
// key comes first. A row whose code and storage class disagree, such as code 0 with a stored
// integer, stays Missing.
PrefsDatabase::Found PrefsDatabase::readRow(sqlite3_stmt* row, int typeColumn) {
    Found found;
    const int valueColumn = typeColumn + 1;
    if (sqlite3_column_type(row, typeColumn) != SQLITE_INTEGER) return found;
    const int type = sqlite3_column_int(row, typeColumn);
    const int storage = sqlite3_column_type(row, valueColumn);
    if (type == kFloatType && storage == SQLITE_FLOAT) {
        found.kind = Found::Kind::Float;
        found.floatValue = static_cast<float>(sqlite3_column_double(row, valueColumn));
    } else if (type == kIntType && storage == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(row, valueColumn);
        // Checked at 64 bits before narrowing: 3000000000 exceeds the int maximum of 2147483647,
        // so that row stays Missing rather than turning into another number.
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            found.kind = Found::Kind::Int;
            found.intValue = static_cast<int>(value);
        }
    }
    return found;
}

PrefsDatabase::Found PrefsDatabase::lookup(const std::string& key) const {
    Found found;
    if (!select_) return found;
    // SQLITE_STATIC makes SQLite use the caller's bytes without copying them, so key must live
    // until the step is done; the next lookup binds anew.
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(select_) == SQLITE_ROW) found = readRow(select_, 0);
    // Resetting ends the read transaction, so the WAL can be checkpointed behind us.
    sqlite3_reset(select_);
    return found;
}

bool PrefsDatabase::has(const std::string& key) const { return lookup(key).kind != Found::Kind::Missing; }

std::optional<float> PrefsDatabase::findFloat(const std::string& key) const {
    const Found found = lookup(key);
    if (found.kind != Found::Kind::Float) return std::nullopt;
    return found.floatValue;
}

std::optional<int> PrefsDatabase::findInt(const std::string& key) const {
    const Found found = lookup(key);
    if (found.kind != Found::Kind::Int) return std::nullopt;
    return found.intValue;
}

bool PrefsDatabase::storeFloat(const std::string& key, float value) {
    if (!upsert_) return false;
    sqlite3_bind_int(upsert_, 2, kFloatType);
    // Every float fits a double exactly, so readRow's narrowing gives back the same value.
    sqlite3_bind_double(upsert_, 3, static_cast<double>(value));
    return commitUpsert(key);
}

bool PrefsDatabase::storeInt(const std::string& key, int value) {
    if (!upsert_) return false;
    sqlite3_bind_int(upsert_, 2, kIntType);
    sqlite3_bind_int(upsert_, 3, value);
    return commitUpsert(key);
}

bool PrefsDatabase::storeFloats(const std::vector<std::pair<std::string, float>>& values) {
    if (!upsert_) return false;
    // IMMEDIATE takes the write lock up front, so another process's lock shows here and not
    // halfway through the values.
    bool done = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!done) {
        problem_ = sqlite3_errmsg(db_);
        return false;
    }
    // After the first failure the rest are skipped, so problem_ keeps that failure's message.
    for (const auto& [key, value] : values) done = done && storeFloat(key, value);
    if (done && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        problem_ = sqlite3_errmsg(db_);
        done = false;
    }
    // A failed COMMIT can leave the transaction open, which would block the next BEGIN. The result
    // is ignored because SQLite may already have rolled back by itself.
    if (!done) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return done;
}

// Expects parameters 2 and 3 to be bound already. The step commits by itself, except inside
// storeFloats, where it joins the open transaction.
bool PrefsDatabase::commitUpsert(const std::string& key) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const bool done = sqlite3_step(upsert_) == SQLITE_DONE;
    if (!done) problem_ = sqlite3_errmsg(db_);
    // Needed after a failure too: a statement that has not been reset refuses new bindings.
    sqlite3_reset(upsert_);
    return done;
}

std::vector<SaveEntry> PrefsDatabase::entries() const { return listEntries(db_); }

// Takes the connection as an argument so that readUntouched can list through its own. Rows read
// before an error are kept, and a file without a prefs table gives an empty list.
std::vector<SaveEntry> PrefsDatabase::listEntries(sqlite3* db) {
    std::vector<SaveEntry> entries;
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db, kSelectAll, -1, &all, nullptr) != SQLITE_OK) return entries;
    while (sqlite3_step(all) == SQLITE_ROW) {
        const Found found = readRow(all, 1);
        if (found.kind == Found::Kind::Missing) continue;
        SaveEntry entry;
        entry.key = columnText(all, 0);
        entry.type = found.kind == Found::Kind::Float ? SaveEntry::Type::Float : SaveEntry::Type::Int;
        entry.floatValue = found.floatValue;
        entry.intValue = found.intValue;
        entries.push_back(std::move(entry));
    }
    sqlite3_finalize(all);
    return entries;
}

std::vector<SaveEntry> PrefsDatabase::readUntouched(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::vector<SaveEntry> entries;
    if (sqlite3_open_v2(immutableUri(file).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        entries = listEntries(db);
    }
    // Also reached when the open failed, since a handle may exist even then.
    sqlite3_close(db);
    return entries;
}

}  // namespace freerun
