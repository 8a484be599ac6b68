#include "platform/store/SaveStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A slider drag saves on every step, so one committed save is the figure that matters.
constexpr int kRepetitions = 15;

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "savestore-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void BM_SaveFloat(benchmark::State& state) {
    TempFolder folder;
    freerun::SaveStore store(folder.path() / "save.sqlite");
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        store.saveFloat("audio.music", flip ? 0.25f : 0.75f);
    }
    if (!store.persistent()) state.SkipWithError("the store fell back to memory");
}
BENCHMARK(BM_SaveFloat)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

// The floor: the same upsert on a bare connection with the store's pragmas and table.
void BM_BareSqliteUpsert(benchmark::State& state) {
    TempFolder folder;
    sqlite3* db = nullptr;
    sqlite3_open((folder.path() / "save.sqlite").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v3(db,
                       "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    const std::string key = "audio.music";
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, 0);
        sqlite3_bind_double(upsert, 3, flip ? 0.25 : 0.75);
        if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_reset(upsert);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteUpsert)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

}  // namespace
