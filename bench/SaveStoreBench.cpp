// A slider drag saves on every step, so one committed save is the figure that matters: its usual
// cost, and the rare save that stalls. Beside each figure, the same upsert on a bare SQLite
// connection with the store's pragmas and table, the floor the store is measured against.
#include "platform/store/SaveStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kRepetitions = 15;
constexpr int kLatencySaves = 100000;
// The two are measured in turns of this many saves, so a busy spell of the machine falls on both.
constexpr int kTurn = 5000;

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

class BareSqlite {
public:
    explicit BareSqlite(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID;",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v3(db_,
                           "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    }
    ~BareSqlite() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    bool save(const std::string& key, double value) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, 0);
        sqlite3_bind_double(upsert_, 3, value);
        const bool done = sqlite3_step(upsert_) == SQLITE_DONE;
        sqlite3_reset(upsert_);
        return done;
    }
    const char* error() const { return sqlite3_errmsg(db_); }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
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

void BM_BareSqliteUpsert(benchmark::State& state) {
    TempFolder folder;
    BareSqlite db(folder.path() / "save.sqlite");
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        if (!db.save("audio.music", flip ? 0.25 : 0.75)) state.SkipWithError(db.error());
    }
}
BENCHMARK(BM_BareSqliteUpsert)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

/// Microseconds at the share `q` (0..1) of `sorted`.
double at(const std::vector<double>& sorted, double q) {
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size())))];
}

void report(benchmark::State& state, const std::string& who, std::vector<double>& us) {
    std::sort(us.begin(), us.end());
    state.counters[who + "_median_us"] = at(us, 0.5);
    state.counters[who + "_p99_us"] = at(us, 0.99);
    state.counters[who + "_p99.9_us"] = at(us, 0.999);
    state.counters[who + "_max_us"] = us.back();
    state.counters[who + "_over_5ms"] =
        static_cast<double>(us.end() - std::upper_bound(us.begin(), us.end(), 5000.0));
}

// 100,000 saves one by one, each timed alone, the store's and bare SQLite's in turns.
void BM_SaveLatencies(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        TempFolder folder;
        freerun::SaveStore store(folder.path() / "save.sqlite");
        BareSqlite bare(folder.path() / "bare.sqlite");
        std::vector<double> storeUs, bareUs;
        storeUs.reserve(kLatencySaves);
        bareUs.reserve(kLatencySaves);
        for (int done = 0; done < kLatencySaves; done += kTurn) {
            for (int i = 0; i < kTurn; ++i) {
                const auto before = Clock::now();
                store.saveFloat("audio.music", (done + i) % 2 ? 0.25f : 0.75f);
                storeUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
            }
            for (int i = 0; i < kTurn; ++i) {
                const auto before = Clock::now();
                bare.save("audio.music", (done + i) % 2 ? 0.25 : 0.75);
                bareUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
            }
        }
        if (!store.persistent()) state.SkipWithError("the store fell back to memory");
        // How far the log grew with saves coming faster than it is copied back.
        std::error_code failed;
        state.counters["store_log_mb"] =
            static_cast<double>(fs::file_size(folder.path() / "save.sqlite-wal", failed)) / (1 << 20);
        report(state, "store", storeUs);
        report(state, "bare", bareUs);
        state.counters["median_vs_bare"] = at(storeUs, 0.5) / at(bareUs, 0.5);
    }
}
BENCHMARK(BM_SaveLatencies)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
