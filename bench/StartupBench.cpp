// From starting the `freerun` binary to the title's first frame. The game boots into "Boot",
// whose first frame asks for the title at once; the title opens and runs its first frame in the
// second. A run of `--frames 2` ends right after that frame, so the time from starting the binary
// until it has exited bounds the title's first frame from above (the exit itself included).
// - headless: rendered sound, no window;
// - window: the game window (a display is needed: run under Xvfb where there is none);
// - empty: `--frames 0`, the floor: starting and leaving the binary with nothing run.
// Each runs with a sound cache folder of its own that the first, untimed run fills ("warm");
// the "cold" runs empty it before each start, as the first run after an install does.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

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

/// Runs the binary with `args` and the cache under `cache`, its output thrown away; the wall
/// time in milliseconds, or a negative number if it did not exit with 0.
double runBinary(const std::vector<std::string>& args, const fs::path& cache) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("XDG_CACHE_HOME=", 0) != 0) env.emplace_back(*e);
    env.push_back("XDG_CACHE_HOME=" + cache.string());
    std::vector<char*> envp, argv{const_cast<char*>(FREERUN_BINARY)};
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> owned = args;
    for (auto& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const auto started = std::chrono::steady_clock::now();
    pid_t child = 0;
    int status = -1;
    if (posix_spawn(&child, FREERUN_BINARY, &quiet, nullptr, argv.data(), envp.data()) == 0)
        waitpid(child, &status, 0);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    posix_spawn_file_actions_destroy(&quiet);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

void BM_BinaryStart(benchmark::State& state, std::vector<std::string> args, bool needsDisplay, bool cold) {
    if (needsDisplay && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    TempFolder folder;
    const fs::path cache = folder.path() / "cache";
    args.insert(args.end(), {"--save", (folder.path() / "save.sqlite").string()});
    if (!cold && runBinary(args, cache) < 0) {
        state.SkipWithError("the binary failed");
        return;
    }
    for (auto _ : state) {
        if (cold) fs::remove_all(cache);
        const double ms = runBinary(args, cache);
        if (ms < 0) {
            state.SkipWithError("the binary failed");
            return;
        }
        state.SetIterationTime(ms / 1000);
    }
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
