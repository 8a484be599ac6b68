// The peak memory of a headless run of FreeRun6: the `freerun` binary with the accelerator held
// from half a second in, for 60 s of game time among the traffic at its default density, a save
// file of its own. Reports the child's peak resident set (getrusage's ru_maxrss) in MiB; a run
// scene should stay under 400 MB.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// Runs the binary with `args`, its output thrown away; its peak resident set in KiB, or -1 if it
/// failed.
long peakKiB(std::vector<std::string> args) {
    args.insert(args.begin(), FREERUN_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execv(FREERUN_BINARY, argv.data());
        _exit(127);
    }
    int status = -1;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

void BM_PeakMemoryOfAMinuteOfFreeRun6(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "run-memory-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const fs::path folder = pattern;
    std::ofstream(folder / "input.json") << R"([{"at": 0.5, "key": "Z", "down": true}])";
    const std::vector<std::string> args{"--headless", "--scene", "FreeRun6", "--seconds", "60",
                                        "--input", (folder / "input.json").string(),
                                        "--save", (folder / "save.sqlite").string()};
    long peak = 0;
    for (auto _ : state) {
        const long kib = peakKiB(args);
        if (kib < 0) {
            state.SkipWithError("the binary failed");
            break;
        }
        peak = std::max(peak, kib);
    }
    fs::remove_all(folder);
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
}
BENCHMARK(BM_PeakMemoryOfAMinuteOfFreeRun6)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
