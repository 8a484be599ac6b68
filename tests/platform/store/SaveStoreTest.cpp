/*
 * Runs SaveStore against real SQLite files in a temporary folder: ordinary saves, damaged files,
 * files left by a killed process and files that can't be written. Most tests save, destroy the
 * store and open a second one on the same file, since only that shows what reached the disk.
 * Warnings arrive through a callback and pile up in warnings_, so tests check how many there were
 * as well as what they say. Where a test needs a file in a state the store wouldn't produce
 * itself, it writes raw bytes, uses SQLite directly or forks a child process.
 */
#include "platform/store/SaveStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <regex>

#include "tests/support/WalCommits.h"

namespace freerun {
namespace {

namespace fs = std::filesystem;

// Binary mode matters, as the result is compared byte for byte. A file that can't be opened gives
// an empty string, not an error, so callers that need content must check for it.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file and closes it before returning, so a store opened next sees all the
// bytes.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// An ASSERT here leaves only this helper; the test is marked as failed but runs on. The connection
// is closed before returning, so it holds no lock when a store opens the file.
void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Asks for the effective user, the one whose rights count when a file is opened.
bool runningAsRoot() { return geteuid() == 0; }

class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "savestore-XXXXXX").string();
        // mkdtemp fills in the X's within pattern itself, so the folder's name is known only after
        // this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }

    void TearDown() override {
        // Read-only folders left by a test would stop remove_all.
        for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
            // The missing rights are added while the folder is being visited, before the iterator
            // steps down into it.
            if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        }
        fs::remove_all(folder_);
    }

    std::unique_ptr<SaveStore> open(const fs::path& file) {
        // The callback keeps a pointer to the fixture, which outlives the stores held in a test's
        // body. warnings_ isn't cleared on reopening, so a count covers every store the test has
        // opened this way.
        return std::make_unique<SaveStore>(file, [this](const std::string& line) { warnings_.push_back(line); });
    }
    std::unique_ptr<SaveStore> open() { return open(file()); }
    fs::path file() const { return folder_ / "save.sqlite"; }

    /// The files in the folder whose names say they were moved aside as damaged.
    std::vector<fs::path> damagedFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            // Matches anywhere in the name, so a write-ahead log moved along with its database
            // counts as a file of its own.
            if (entry.path().filename().string().find(".damaged-") != std::string::npos) found.push_back(entry.path());
        }
        return found;
    }

    fs::path folder_;
    std::vector<std::string> warnings_;
};

// --- The six operations ---

constexpr float kFloatFallback = 1.5f;
// Neither fallback is a value the table below saves, so getting 1.5 or 7 back can only mean that
// the fallback was used.
constexpr int kIntFallback = 7;

// One row: saves runs on an empty store, then key is read in every way the store offers. A row
// thus also states what reading with the other type gives; loadedIntOrZero is for loadInt called
// without a fallback.
struct OperationCase {
    const char* name;
    std::function<void(SaveStore&)> saves;
    std::string key;
    bool has;
    float loadedFloat;
    int loadedInt;
    int loadedIntOrZero;
};

// GoogleTest finds this overload by the argument's type and uses it in failure messages; without
// it a row would be shown as raw bytes.
void PrintTo(const OperationCase& c, std::ostream* out) { *out << c.name; }

class SaveStoreOperations : public SaveStoreTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(SaveStoreOperations, LoadsWhatWasSavedBeforeAndAfterReopening) {
    const OperationCase& c = GetParam();
    // Run twice, on the store that did the saving and on one that knows only the file, so a value
    // held just in memory passes the first and fails the second.
    auto expectLoads = [&](const SaveStore& store) {
        EXPECT_EQ(store.hasKey(c.key), c.has);
        EXPECT_EQ(store.loadFloat(c.key, kFloatFallback), c.loadedFloat);
        EXPECT_EQ(store.loadInt(c.key, kIntFallback), c.loadedInt);
        EXPECT_EQ(store.loadInt(c.key), c.loadedIntOrZero);
    };
    auto store = open();
    c.saves(*store);
    {
        SCOPED_TRACE("same run");
        expectLoads(*store);
    }
    // The old store must be gone before the new one opens. Assigning open() directly would build
    // the second while the first still held the file.
    store.reset();
    store = open();
    {
        SCOPED_TRACE("after reopening");
        expectLoads(*store);
    }
    EXPECT_TRUE(warnings_.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveStoreOperations,
    ::testing::Values(
        OperationCase{"MissingKey", [](SaveStore&) {}, "volume", false, kFloatFallback, kIntFallback, 0},
        OperationCase{"Float", [](SaveStore& s) { s.saveFloat("volume", 0.25f); }, "volume", true, 0.25f,
                      kIntFallback, 0},
        OperationCase{"Int", [](SaveStore& s) { s.saveInt("laps", 3); }, "laps", true, kFloatFallback, 3, 3},
        OperationCase{"ZeroIntIsNotMissing", [](SaveStore& s) { s.saveInt("laps", 0); }, "laps", true,
                      kFloatFallback, 0, 0},
        OperationCase{"ZeroFloatIsNotMissing", [](SaveStore& s) { s.saveFloat("volume", 0.0f); }, "volume", true,
                      0.0f, kIntFallback, 0},
        OperationCase{"IntReplacedByFloat",
                      [](SaveStore& s) {
                          // A key has one value of one type. After the float replaces the integer,
                          // loadInt gives the fallback 7, or 0 without one, and neither the old 3
                          // nor a converted 0.5.
                          s.saveInt("quality", 3);
                          s.saveFloat("quality", 0.5f);
                      },
                      "quality", true, 0.5f, kIntFallback, 0},
        OperationCase{"FloatReplacedByInt",
                      [](SaveStore& s) {
                          // The same the other way round: loadFloat must give 1.5, not the integer
                          // 3 turned into a float.
                          s.saveFloat("quality", 0.5f);
                          s.saveInt("quality", 3);
                      },
                      "quality", true, kFloatFallback, 3, 3},
        OperationCase{"LaterSaveWins",
                      [](SaveStore& s) {
                          s.saveInt("laps", 3);
                          s.saveInt("laps", 5);
                      },
                      "laps", true, kFloatFallback, 5, 5},
        OperationCase{"OtherKeysUntouched",
                      [](SaveStore& s) {
                          // "lap" is a shorter key and "laps " has a blank at its end. Both must
                          // count as other keys, so names are neither trimmed nor matched by their
                          // beginning.
                          s.saveInt("laps", 3);
                          s.saveInt("lap", 9);
                          s.saveFloat("laps ", 2.0f);
                      },
                      "laps", true, kFloatFallback, 3, 3},
        OperationCase{"KeysAreCaseSensitive", [](SaveStore& s) { s.saveFloat("Volume", 0.5f); }, "volume", false,
                      kFloatFallback, kIntFallback, 0},
        OperationCase{"EmptyKey", [](SaveStore& s) { s.saveInt("", 4); }, "", true, kFloatFallback, 4, 4},
        OperationCase{"KeyWithQuotesAndUnicode", [](SaveStore& s) { s.saveInt("it's \"ü\"; --", 4); },
                      "it's \"ü\"; --", true, kFloatFallback, 4, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveStoreTest, FloatsAndIntsRoundTripExactlyThroughTheFile) {
    // Values that a detour through text or rounding could change: both zeros, fractions without an
    // exact binary form, the smallest and largest magnitudes and the infinities. NaN is absent
    // because the store refuses it.
    const float floats[] = {0.0f,
                            -0.0f,
                            -80.0f,
                            0.1f,
                            1.0f / 3.0f,
                            -1234.5678f,
                            std::numeric_limits<float>::denorm_min(),
                            -std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    const int ints[] = {0, -1, 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};

    auto key = [](char kind, size_t index) {
        // Makes "f0", "f1" for floats and "i0", "i1" for integers, so the two lists can't
        // overwrite each other.
        std::string name(1, kind);
        name += std::to_string(index);
        return name;
    };

    auto store = open();
    for (size_t i = 0; i < std::size(floats); ++i) store->saveFloat(key('f', i), floats[i]);
    for (size_t i = 0; i < std::size(ints); ++i) store->saveInt(key('i', i), ints[i]);
    store.reset();
    store = open();

    for (size_t i = 0; i < std::size(floats); ++i) {
        const float loaded = store->loadFloat(key('f', i), kFloatFallback);
        // Compares bits, since -0.0f == 0.0f holds and a lost sign would go unnoticed.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(loaded), std::bit_cast<std::uint32_t>(floats[i])) << floats[i];
    }
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(store->loadInt(key('i', i)), ints[i]);
}

// A level and its slider position saved one after the other could be torn apart by a kill
// between the two commits.
TEST_F(SaveStoreTest, FloatsSavedTogetherAreOneCommitAndNanRefusesThemAll) {
    auto store = open();
    store->saveFloat("level", -6);
    // Counted after a first save, so the commits that set up the file don't enter into the
    // comparison.
    const int before = test::walCommits(file());
    // Three values, one of them replacing an existing key, must add exactly one commit.
    store->saveFloats({{"level", -20}, {"position", 0.1f}, {"other", 3}});
    EXPECT_EQ(test::walCommits(file()), before + 1);

    // The good value stands before the NaN. Writing pair by pair would have stored -40 before
    // meeting the bad one; the level must stay -20 and no commit may be added.
    store->saveFloats({{"level", -40}, {"position", std::numeric_limits<float>::quiet_NaN()}});
    EXPECT_EQ(test::walCommits(file()), before + 1);
    ASSERT_EQ(warnings_.size(), 1u);
    store.reset();
    store = open();
    EXPECT_EQ(store->loadFloat("level", kFloatFallback), -20);
    EXPECT_EQ(store->loadFloat("position", kFloatFallback), 0.1f);
    EXPECT_EQ(store->loadFloat("other", kFloatFallback), 3);
}

TEST_F(SaveStoreTest, NanIsRefusedWithAWarningAndTheEarlierValueKept) {
    auto store = open();
    store->saveFloat("volume", 0.5f);
    store->saveFloat("volume", std::numeric_limits<float>::quiet_NaN());

    EXPECT_EQ(store->loadFloat("volume", kFloatFallback), 0.5f);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("'volume'"), std::string::npos) << warnings_[0];
    // A refused value isn't a failed write, so the store must go on using its file.
    EXPECT_TRUE(store->persistent());
}

TEST_F(SaveStoreTest, ValuesSurviveARestartInFoldersItCreates) {
    // Neither "new" nor "deeper" exists yet, so the store has to make a chain of folders, not just
    // the last one.
    const fs::path nested = folder_ / "new" / "deeper" / "save.sqlite";
    auto store = open(nested);
    store->saveFloat("music", -80.0f);
    store->saveInt("car", 2);
    EXPECT_TRUE(store->persistent());
    store.reset();

    store = open(nested);
    EXPECT_EQ(store->loadFloat("music", 0.0f), -80.0f);
    EXPECT_EQ(store->loadInt("car"), 2);
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(SaveStoreTest, EntriesListEveryKeySortedWithItsTypeAndValue) {
    auto store = open();
    EXPECT_TRUE(store->entries().empty());

    // Saved out of order on purpose. Five saves make four entries, because the float under "b"
    // takes the place of the integer.
    store->saveInt("b", 1);
    store->saveFloat("a", 0.75f);
    store->saveFloat("B", 2.0f);
    store->saveFloat("b", -3.5f);  // replaces the integer
    store->saveInt("c", -9);

    const auto entries = store->entries();
    // Stops here if the count is off, as the lines below index up to 3.
    ASSERT_EQ(entries.size(), 4u);
    using Type = SaveStore::Entry::Type;
    // Keys sort by their bytes, so the capital B (66) comes before the small a (97). An order that
    // ignored case would begin with "a".
    EXPECT_EQ(entries[0].key, "B");
    EXPECT_EQ(entries[0].type, Type::Float);
    EXPECT_EQ(entries[0].floatValue, 2.0f);
    EXPECT_EQ(entries[1].key, "a");
    EXPECT_EQ(entries[1].type, Type::Float);
    EXPECT_EQ(entries[1].floatValue, 0.75f);
    EXPECT_EQ(entries[2].key, "b");
    EXPECT_EQ(entries[2].type, Type::Float);
    EXPECT_EQ(entries[2].floatValue, -3.5f);
    EXPECT_EQ(entries[3].key, "c");
    EXPECT_EQ(entries[3].type, Type::Int);
    EXPECT_EQ(entries[3].intValue, -9);
}

// --- Damaged files ---

struct DamageCase {
    const char* name;
    // Gets a path where nothing exists yet and has to leave a file there that the store can't use.
    std::function<void(const fs::path&)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class SaveStoreDamage : public SaveStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SaveStoreDamage, FileIsMovedAsideWithOneWarningAndAFreshStoreStarts) {
    GetParam().damage(file());
    // Taken before the store opens, to show later that the file was moved as it was, with nothing
    // repaired or cut off.
    const std::string damagedBytes = readBytes(file());

    auto store = open();

    const auto moved = damagedFiles();
    ASSERT_EQ(moved.size(), 1u);
    // The stamp is eight digits, a dash and six digits. No counter may follow, since nothing in
    // this folder has taken the name.
    EXPECT_TRUE(std::regex_match(moved[0].filename().string(), std::regex(R"(save\.sqlite\.damaged-\d{8}-\d{6})")))
        << moved[0];
    EXPECT_EQ(readBytes(moved[0]), damagedBytes);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find(file().string()), std::string::npos) << warnings_[0];
    EXPECT_NE(warnings_[0].find(moved[0].string()), std::string::npos) << warnings_[0];

    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(store->entries().empty());
    store->saveInt("laps", 4);
    store.reset();
    store = open();
    EXPECT_EQ(store->loadInt("laps"), 4);
    // Still the one warning from the first opening: the fresh file must be accepted as it is the
    // second time.
    EXPECT_EQ(warnings_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveStoreDamage,
    ::testing::Values(
        DamageCase{"GarbageBytes",
                   [](const fs::path& file) {
                       std::string bytes(8192, '\0');
                       // Spreads the bytes over the whole range: the first are 7, 138 and then 269
                       // - 256 = 13. They don't begin with the header an SQLite file starts with.
                       for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + 7);
                       writeBytes(file, bytes);
                   }},
        DamageCase{"TextFile", [](const fs::path& file) { writeBytes(file, "volume=0.5\nlaps=3\n"); }},
        DamageCase{"TruncatedDatabase",
                   [](const fs::path& file) {
                       {
                           // The inner block closes the store before the file is read, so that its
                           // contents are in the main file and not still in the write-ahead log.
                           SaveStore store(file);
                           for (int i = 0; i < 300; ++i) {
                               std::string key = "a key long enough to spread over pages ";
                               key += std::to_string(i);
                               store.saveInt(key, i);
                           }
                       }
                       const std::string whole = readBytes(file);
                       ASSERT_GT(whole.size(), 8192u);
                       // 6000 is no multiple of any SQLite page size, so the cut goes through the
                       // middle of a page. The header survives, and the file still looks like a
                       // database at its start.
                       writeBytes(file, whole.substr(0, 6000));
                   }},
        DamageCase{"PrefsTableWithOtherColumns",
                   [](const fs::path& file) {
                       // A sound database, but its prefs table lacks the columns the store works
                       // with. It counts as damaged all the same.
                       runSql(file, "CREATE TABLE prefs(name TEXT, setting REAL); INSERT INTO prefs VALUES('a', 1);");
                   }},
        DamageCase{"PrefsTableThatTurnsIntsIntoReals",
                   [](const fs::path& file) {
                       // Here the column names are right, but SQLite turns the 3 into 3.0 in a
                       // REAL column, so integers couldn't be told from floats by how they are
                       // stored.
                       runSql(file,
                              "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value REAL NOT NULL);"
                              "INSERT INTO prefs VALUES('laps', 1, 3);");
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveStoreTest, LeftoverWalOfADamagedFileMovesAlongInsteadOfFeedingTheFreshOne) {
    const fs::path wal = file().string() + "-wal";
    std::string walBytes;
    {
        SaveStore store(file());
        store.saveInt("laps", 3);
        // Read while the store is open, because SQLite normally deletes the log when the last
        // connection closes.
        walBytes = readBytes(wal);  // what a crash would leave behind
    }
    // With an empty log the rest of the test would pass without showing anything.
    ASSERT_FALSE(walBytes.empty());
    writeBytes(file(), "not a database");
    // Put back only after the store has closed and the main file is spoilt, which gives the pair a
    // crash could leave: an unusable database beside a log with a valid commit.
    writeBytes(wal, walBytes);

    auto store = open();

    ASSERT_EQ(warnings_.size(), 1u);
    const auto moved = damagedFiles();
    ASSERT_EQ(moved.size(), 2u);
    // A directory is listed in no particular order, so the log is picked by its ending.
    const fs::path& movedWal = moved[0].string().ends_with("-wal") ? moved[0] : moved[1];
    EXPECT_EQ(readBytes(movedWal), walBytes);
    // laps = 3 is in the old log. Finding it here would mean the log had been replayed into the
    // new file.
    EXPECT_FALSE(store->hasKey("laps"));
    EXPECT_TRUE(store->entries().empty());
}

// --- Files left by a process that died mid-save ---

struct CrashCase {
    const char* name;
    std::string committed;   // run to the end before the crash
    std::string unfinished;  // begun and never committed
    const char* leftover;    // the file the crash leaves beside the store
};

void PrintTo(const CrashCase& c, std::ostream* out) { *out << c.name; }

class SaveStoreAfterCrash : public SaveStoreTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(SaveStoreAfterCrash, RecoversTheLeftoverAndGoesOnSaving) {
    // The crash is played by a child using SQLite directly. It makes no assertions, as a failure
    // recorded in the child wouldn't reach the parent's report; the check for the leftover file
    // below stands in for them.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(file().c_str(), &db);
        sqlite3_exec(db, GetParam().committed.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, GetParam().unfinished.c_str(), nullptr, nullptr, nullptr);
        _exit(0);  // no commit, no close: what a kill leaves behind
    }
    int status = 0;
    // The child's file locks end with the process, so the store may only be opened after this.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Makes sure there is something to recover. If the transaction hadn't spilled, the leftover
    // file might be missing and the test would be an ordinary opening.
    ASSERT_TRUE(fs::exists(file().string() + GetParam().leftover));

    auto store = open();
    EXPECT_TRUE(warnings_.empty()) << warnings_[0];
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->loadInt("laps"), 3);
    // volume was written in the transaction that never committed, so recovery has to take it out
    // again.
    EXPECT_FALSE(store->hasKey("volume"));
    store->saveFloat("volume", 0.5f);
    store.reset();
    store = open();
    EXPECT_EQ(store->loadFloat("volume", kFloatFallback), 0.5f);
    // A leftover journal or log is no damage: the file must be recovered in place, not moved
    // aside.
    EXPECT_TRUE(damagedFiles().empty());
}

// The store must accept this table as its own, so it has to keep the shape the store expects. The
// row with type 1 is read back through loadInt as 3.
const std::string kPrefsWithALap =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "INSERT INTO prefs VALUES('laps', 1, 3);";

// A small cache spills the transaction into the file before its commit, so only the journal or
// the WAL knows what the last commit was.
const std::string kSpilledSave =
    "PRAGMA cache_size=1; BEGIN; INSERT INTO prefs VALUES('volume', 0, 0.25);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
    "INSERT INTO prefs SELECT 'junk' || i, 0, randomblob(200) FROM n;";

// The unfinished transaction writes 3,000 rows of 200 random bytes, some 600,000 bytes, far more
// than a cache of one page holds. SQLite uses a rollback journal unless told otherwise, so only
// the second row switches to WAL, and does so before the table is made.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveStoreAfterCrash,
    ::testing::Values(
        // The file's first moments, before the store turns it to WAL: a hot rollback journal.
        CrashCase{"HotJournal", kPrefsWithALap, kSpilledSave, "-journal"},
        CrashCase{"UnfinishedWal", "PRAGMA journal_mode=WAL;" + kPrefsWithALap, kSpilledSave, "-wal"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveStoreTest, UnrelatedTablesBesideOursAreLeftAlone) {
    // Made before the store first opens the file, so the store meets a valid database that has no
    // prefs table yet and must add its own.
    runSql(file(), "CREATE TABLE garage(car TEXT); INSERT INTO garage VALUES('hatchback');");

    auto store = open();
    store->saveInt("laps", 3);
    store.reset();
    store = open();

    EXPECT_EQ(store->loadInt("laps"), 3);
    EXPECT_TRUE(damagedFiles().empty());
    EXPECT_TRUE(warnings_.empty());
    // The query fails if the table is gone, and runSql reports that. It checks the table, not the
    // row in it.
    runSql(file(), "SELECT car FROM garage;");
}

// --- Files that cannot be written ---

struct UnwritableCase {
    const char* name;
    bool needsNonRoot;  // root writes through permission bits
    // Sets up the obstacle inside the test's folder and returns the path the store is to open.
    std::function<fs::path(const fs::path& folder)> prepare;
};

void PrintTo(const UnwritableCase& c, std::ostream* out) { *out << c.name; }

class SaveStoreUnwritable : public SaveStoreTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(SaveStoreUnwritable, WorksInMemoryForTheRunAfterOneWarning) {
    if (GetParam().needsNonRoot && runningAsRoot()) {
        GTEST_SKIP() << "running as root, which writes through read-only permissions";
    }
    const fs::path path = GetParam().prepare(folder_);

    auto store = open(path);
    // The warning comes with the opening, before any save, so the program knows at once that
    // nothing will be kept.
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find(path.string()), std::string::npos) << warnings_[0];
    EXPECT_FALSE(store->persistent());

    EXPECT_FALSE(store->hasKey("volume"));
    EXPECT_EQ(store->loadFloat("volume", kFloatFallback), kFloatFallback);
    store->saveFloat("volume", 0.25f);
    store->saveInt("laps", 3);
    // Saves volume a second time: in memory, too, the later value replaces the earlier one and
    // leaves two entries, not three.
    store->saveFloat("volume", 0.5f);
    EXPECT_TRUE(store->hasKey("volume"));
    EXPECT_EQ(store->loadFloat("volume", kFloatFallback), 0.5f);
    // Types are kept apart as they are in the file, so a float read as an integer gives the
    // fallback.
    EXPECT_EQ(store->loadInt("volume", kIntFallback), kIntFallback);
    EXPECT_EQ(store->loadInt("laps", kIntFallback), 3);
    EXPECT_EQ(store->loadInt("laps"), 3);
    EXPECT_EQ(store->entries().size(), 2u);
    // The three saves above must not warn again.
    EXPECT_EQ(warnings_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveStoreUnwritable,
    ::testing::Values(UnwritableCase{"ParentIsARegularFile", false,
                                     [](const fs::path& folder) {
                                         // The parent of the store's path is a file, so the folder
                                         // the store needs can't be created. This holds for root
                                         // as well.
                                         writeBytes(folder / "blocker", "a file, not a folder");
                                         return folder / "blocker" / "save.sqlite";
                                     }},
                      UnwritableCase{"PathIsAFolder", false,
                                     [](const fs::path& folder) {
                                         // SQLite can't open a folder as a database, whatever the
                                         // permissions.
                                         fs::create_directory(folder / "save.sqlite");
                                         return folder / "save.sqlite";
                                     }},
                      UnwritableCase{"ReadOnlyFolder", true,
                                     [](const fs::path& folder) {
                                         fs::create_directory(folder / "locked");
                                         // The folder can still be listed and entered, but no file
                                         // can be made in it.
                                         fs::permissions(folder / "locked", fs::perms::owner_read |
                                                                                fs::perms::owner_exec);
                                         return folder / "locked" / "save.sqlite";
                                     }}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadOnlyCase {
    const char* name;
    // Takes away the write permission once a store has saved its values and closed the file.
    std::function<void(const fs::path& file)> lock;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* out) { *out << c.name; }

class SaveStoreReadOnly : public SaveStoreTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(SaveStoreReadOnly, EarlierValuesStayReadableWhileSavesGoToMemory) {
    if (runningAsRoot()) GTEST_SKIP() << "running as root, which writes through read-only permissions";
    const fs::path path = folder_ / "locked" / "save.sqlite";
    {
        // The block closes the first store before the permissions change, so its values are
        // complete in the file.
        auto store = open(path);
        store->saveFloat("volume", 0.25f);
        store->saveInt("laps", 3);
    }
    GetParam().lock(path);
    // Kept to show at the end that the second store left the file untouched.
    const std::string before = readBytes(path);

    auto store = open(path);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find(path.string()), std::string::npos) << warnings_[0];
    EXPECT_EQ(store->loadFloat("volume", kFloatFallback), 0.25f);
    store->saveInt("laps", 4);
    // The saved 4 hides the file's 3 for this run, while volume still comes from the file;
    // together they make two entries, not three.
    EXPECT_EQ(store->loadInt("laps"), 4);
    EXPECT_EQ(store->entries().size(), 2u);
    // Destroyed before the comparison, so that anything written on closing would show up too.
    store.reset();
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(warnings_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveStoreReadOnly,
    ::testing::Values(ReadOnlyCase{"Folder",
                                   [](const fs::path& file) {
                                       // The file itself stays writable here. What fails is making
                                       // the journal or log that SQLite needs beside it. The other
                                       // row leaves the folder open and locks only the file.
                                       fs::permissions(file.parent_path(),
                                                       fs::perms::owner_read | fs::perms::owner_exec);
                                   }},
                      ReadOnlyCase{"File",
                                   [](const fs::path& file) { fs::permissions(file, fs::perms::owner_read); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveStoreTest, WriteThatFailsMidRunMovesToMemoryKeepingEarlierValues) {
    auto store = open();
    store->saveInt("laps", 3);
    store->saveFloat("volume", 0.25f);

    // Another process holding the write lock past the busy timeout.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock without changing anything, so others can still read but
    // not write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store->saveFloat("volume", 0.75f);
    // By now the store has moved to memory, so this save must succeed there and add no second
    // warning.
    store->saveFloat("volume", 0.5f);

    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find(file().string()), std::string::npos) << warnings_[0];
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(store->loadFloat("volume", kFloatFallback), 0.5f);
    // laps was saved before the failure and not touched since, so the move to memory has to bring
    // along the values already in the file.
    EXPECT_EQ(store->loadInt("laps"), 3);

    // The lock has to go before the store reopens the file, or the new store would meet the same
    // obstacle.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.reset();
    store = open();
    // The file keeps the last value that was committed, 0.25. The 0.75 that failed and the 0.5
    // held in memory ended with the first store.
    EXPECT_EQ(store->loadFloat("volume", kFloatFallback), 0.25f);
}

TEST_F(SaveStoreTest, InMemoryStoreKeepsValuesForTheRun) {
    auto store = SaveStore::inMemory();
    store->saveFloat("volume", 0.5f);
    // Even without a file, a key holds one value: the integer replaces the float and the list has
    // one entry.
    store->saveInt("volume", 2);

    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(store->loadInt("volume"), 2);
    EXPECT_EQ(store->loadFloat("volume", kFloatFallback), kFloatFallback);
    EXPECT_EQ(store->entries().size(), 1u);
}

// --- Crashes ---

/// A process of its own that saves 1, 2, 3, ... under "count", one commit each, and tells the
/// test each number once its save has returned; the test kills it (kill -9) as soon as it has been
/// told `killAfter`, the log's checkpoints running on the store's own thread meanwhile.
struct KillCase {
    const char* name;
    int killAfter;
};

void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

class SaveStoreKilled : public SaveStoreTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(SaveStoreKilled, KeepsEveryValueCommittedBeforeTheProcessDied) {
    int told[2];
    // Made before the fork so both processes share it: the child writes to told[1], the parent
    // reads from told[0].
    ASSERT_EQ(pipe(told), 0);
    const pid_t saver = fork();
    ASSERT_NE(saver, -1);
    if (saver == 0) {
        close(told[0]);
        // Opened in the child, after the fork, because threads and SQLite connections can't be
        // carried over from the parent.
        SaveStore store(file());
        // Has no end of its own. The child leaves by the kill, or with exit code 1 if it can't
        // write to the pipe, and so never runs into the parent's part of the test.
        for (int count = 1;; ++count) {
            store.saveInt("count", count);
            // Sent only after saveInt has returned, so a number in the pipe stands for a save the
            // store has promised to keep.
            if (write(told[1], &count, sizeof count) != sizeof count) _exit(1);
        }
    }
    // With the parent's own writing end still open, read would wait for ever if the child died
    // early. Closed, it returns 0 and the loop ends.
    close(told[1]);
    int last = 0;
    while (last < GetParam().killAfter && read(told[0], &last, sizeof last) == sizeof last) {
    }
    kill(saver, SIGKILL);
    int status = 0;
    waitpid(saver, &status, 0);
    close(told[0]);
    // Tells the intended kill from a child that left through _exit(1).
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended on its own";
    // Fails if the pipe ran dry before the number was reached, in which case the store was never
    // tested as meant.
    ASSERT_EQ(last, GetParam().killAfter);

    auto store = open();
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
    // At least, not exactly: the child goes on saving until the kill reaches it. With killAfter 1
    // the file may well hold 5, but never less than 1.
    EXPECT_GE(store->loadInt("count"), GetParam().killAfter) << "a save that had returned was lost";
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveStoreKilled, ::testing::Values(
    KillCase{"RightAfterTheFirstSave", 1},
    // Several thousand commits: the log has passed its checkpoint size a few times over.
    KillCase{"AmidCheckpoints", 4000}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Where the store lives ---

class SaveStoreDefaultPath : public ::testing::Test {
protected:
    // The test changes the environment of the whole process, so both variables are kept here and
    // put back afterwards for the tests that follow.
    void SetUp() override {
        xdg_ = saved("XDG_DATA_HOME");
        home_ = saved("HOME");
    }
    void TearDown() override {
        restore("XDG_DATA_HOME", xdg_);
        restore("HOME", home_);
    }

private:
    static std::optional<std::string> saved(const char* name) {
        const char* value = std::getenv(name);
        // Copies the text, as a later setenv may invalidate the pointer, and keeps an unset
        // variable apart from an empty one.
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    std::optional<std::string> xdg_;
    std::optional<std::string> home_;
};

TEST_F(SaveStoreDefaultPath, FollowsXdgDataHomeElseHome) {
    setenv("HOME", "/home/player", 1);

    // With both variables set, XDG_DATA_HOME wins and HOME plays no part.
    setenv("XDG_DATA_HOME", "/data/player", 1);
    EXPECT_EQ(SaveStore::defaultPath(), fs::path("/data/player/freerun/save.sqlite"));

    // An empty value counts as unset. Taken literally it would give a path without a data folder
    // in front.
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(SaveStore::defaultPath(), fs::path("/home/player/.local/share/freerun/save.sqlite"));

    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SaveStore::defaultPath(), fs::path("/home/player/.local/share/freerun/save.sqlite"));
}

}  // namespace
}  // namespace freerun
