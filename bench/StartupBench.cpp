// From starting the `freerun` binary to the title's first frame. The game boots into "Boot",
// whose first frame asks for the title at once; the title opens and runs its first frame in the
// second. A run of `--frames 2` reports "ran 2 frames" right after that frame, before it tears
// down, and "opened scene "Title"" as the title opens; both are read as they come, through a
// terminal of the benchmark's own. Counters: the times to those two lines and to the exit.
// - headless: rendered sound, no window;
// - window: the game window (a display is needed: run under Xvfb where there is none);
// - empty: `--frames 0`, the floor: starting and leaving the binary with nothing run.
// Each runs with a sound cache folder of its own that the first, untimed run fills ("warm");
// the "cold" runs empty it before each start, as the first run after an install does.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "startup-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

/// Milliseconds from the start to each moment; negative for one that did not come.
struct Run {
    double titleOpened = -1, titleFirstFrame = -1, exited = -1;
};

/// Runs the binary with `args` and the cache under `cache`, its standard output on a terminal
/// read line by line as it comes, its errors thrown away.
Run runBinary(const std::vector<std::string>& args, const fs::path& cache) {
    std::vector<std::string> owned{FREERUN_BINARY};
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);

    Run run;
    const auto started = Clock::now();
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) return run;
    if (child == 0) {
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 2);
        execv(FREERUN_BINARY, argv.data());
        _exit(127);
    }
    auto since = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - started).count(); };
    std::string seen;
    char buffer[4096];
    for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) {
        seen.append(buffer, static_cast<std::size_t>(n));
        if (run.titleOpened < 0 && seen.find("opened scene \"Title\"") != std::string::npos) run.titleOpened = since();
        if (run.titleFirstFrame < 0 && seen.find("ran 2 frames") != std::string::npos) run.titleFirstFrame = since();
    }
    int status = -1;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) run.exited = since();
    close(terminal);
    return run;
}

void BM_BinaryStart(benchmark::State& state, std::vector<std::string> args, bool needsDisplay, bool cold) {
    if (needsDisplay && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    TempFolder folder;
    const fs::path cache = folder.path() / "cache";
    args.insert(args.end(), {"--save", (folder.path() / "save.sqlite").string()});
    if (!cold && runBinary(args, cache).exited < 0) {
        state.SkipWithError("the binary failed");
        return;
    }
    std::vector<Run> runs;
    for (auto _ : state) {
        if (cold) fs::remove_all(cache);
        const Run run = runBinary(args, cache);
        if (run.exited < 0) {
            state.SkipWithError("the binary failed");
            return;
        }
        state.SetIterationTime(run.exited / 1000);
        runs.push_back(run);
    }
    auto median = [&](double Run::*moment) {
        std::vector<double> v;
        for (const Run& r : runs) v.push_back(r.*moment);
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    if (median(&Run::titleFirstFrame) >= 0) {
        state.counters["title_opened_ms"] = median(&Run::titleOpened);
        state.counters["title_first_frame_ms"] = median(&Run::titleFirstFrame);
    }
    state.counters["exit_ms"] = median(&Run::exited);
}

const std::vector<std::string> headlessTitle{"--headless", "--frames", "2"};
const std::vector<std::string> windowTitle{"--frames", "2"};
const std::vector<std::string> empty{"--headless", "--frames", "0"};

BENCHMARK_CAPTURE(BM_BinaryStart, headless_title_warm, headlessTitle, false, false)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_BinaryStart, headless_title_cold, headlessTitle, false, true)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_BinaryStart, window_title_warm, windowTitle, true, false)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_BinaryStart, window_title_cold, windowTitle, true, true)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_BinaryStart, empty, empty, false, false)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
