// The 60 km loop of OpenDRIVE road (four lanes each way) standing 15 m up, so that it gets its
// barriers and pillars: laying it out into decks, marks, barriers and collision as the scene
// loader's worker does, and the frames of a scene holding it while the worker loads it in the
// background at 60 frames a second, the frame that opens it included.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "bench/LoopNetwork.h"
#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/world/DeckBuilder.h"
#include "platform/world/OpenDriveMap.h"

namespace freerun {
namespace {

constexpr double elevation = 15;

void BM_LayOutNetwork(benchmark::State& state) {
    // Parsed once, ahead of the loop, so the time is that of DeckBuilder::build plus the short
    // count over its pieces.
    const OpenDriveMap map = OpenDriveMap::parse(bench::networkText(elevation), "loop.xodr", ReadMode::strict);
    std::size_t pieces = 0, triangles = 0, boxes = 0;
    for (auto _ : state) {
        DeckBuilder::Result built = DeckBuilder::build(map.network());
        pieces = built.pieces.size();
        // Reset on each pass so the counters describe one network; left to add up, five iterations
        // would report five times as much. Three indices make a triangle: a piece with 300 in its
        // mesh and 60 in its marks adds 120.
        triangles = 0;
        boxes = 0;
        for (const auto& piece : built.pieces) {
            triangles += (piece.mesh->indices.size() + piece.marks->indices.size()) / 3;
            boxes += piece.solids->size();
        }
        benchmark::DoNotOptimize(built);
    }
    // 60 roads of 1,000 m (400 straight, two spirals of 100, 400 of arc) give 60.
    state.counters["km"] = bench::roadCount * bench::roadLength / 1000;
    state.counters["pieces"] = static_cast<double>(pieces);
    state.counters["drawn_triangles"] = static_cast<double>(triangles);
    state.counters["boxes"] = static_cast<double>(boxes);
}
BENCHMARK(BM_LayOutNetwork)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadAndLayOutNetwork(benchmark::State& state) {
    const std::string text = bench::networkText(elevation);
    // The text is written beforehand but parsed inside the loop, so the difference from the
    // benchmark above is roughly the cost of reading.
    for (auto _ : state) {
        OpenDriveMap map = OpenDriveMap::parse(text, "loop.xodr", ReadMode::strict);
        DeckBuilder::Result built = DeckBuilder::build(map.network());
        benchmark::DoNotOptimize(built);
    }
}
BENCHMARK(BM_ReadAndLayOutNetwork)->Unit(benchmark::kMillisecond)->Iterations(5);

/// A content folder of its own: the scene "Loop" holds nothing but the network.
class LoopContent {
public:
    // The process id in the name keeps two runs at the same time out of each other's folder, which
    // the destructor deletes whole.
    LoopContent() : root_(std::filesystem::temp_directory_path() / ("freerun-deck-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root_ / "roads");
        std::filesystem::create_directories(root_ / "scenes");
        std::ofstream(root_ / "roads/Loop.xodr") << bench::networkText(elevation);
        std::ofstream(root_ / "scenes/Loop.json")
            << R"({"objects": [{"name": "Roads", "components": [{"type": "RoadNetwork", "fields": {"roads": "Loop"}}]}]})";
    }
    ~LoopContent() { std::filesystem::remove_all(root_); }
    std::string root() const { return root_.string(); }

private:
    std::filesystem::path root_;
};

void BM_FramesWhileTheNetworkLoads(benchmark::State& state) {
    const LoopContent content;
    ComponentRegistry registry;
    registerPlatformComponents(registry);
    Project project;
    project.scenes = {"Empty", "Loop"};
    double longest = 0, opening = 0, load = 0;
    int frames = 0;
    for (auto _ : state) {
        Engine engine(project, registry, content.root());
        engine.log().setSink([](const std::string&) {});
        engine.openScene(std::make_unique<Scene>("Empty", 0));
        // One frame before the clock starts, so the new engine's first frame is not counted
        // against the load.
        engine.frame(1.0 / 60);
        const auto started = std::chrono::steady_clock::now();
        auto op = engine.scenes().loadAsync("Loop");
        // -1 while the load runs, 0 on the frame that finds it done, then counted up, so the loop
        // goes on for 60 frames after the opening one.
        int afterOpen = -1;
        const auto frameTime = std::chrono::microseconds(16667);
        while (afterOpen < 60) {
            const auto before = std::chrono::steady_clock::now();
            engine.frame(1.0 / 60);
            // Taken before the sleep, so it is the frame's work alone: 5 ms of work is recorded as
            // 5, then slept out to 16.667. A frame that overruns does not sleep.
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
            std::this_thread::sleep_until(before + frameTime);
            longest = std::max(longest, ms);
            ++frames;
            if (afterOpen < 0 && op->isDone()) {
                afterOpen = 0;
                opening = std::max(opening, ms);
                // The clock is read after this frame's sleep, so the load time includes that wait.
                load += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            } else if (afterOpen >= 0) {
                ++afterOpen;
            }
        }
        if (op->failed()) state.SkipWithError("the network did not load");
    }
    const auto n = static_cast<double>(state.iterations());
    // The first two are the worst over all iterations; the load time and the frame count are
    // averages per iteration.
    state.counters["longest_frame_ms"] = longest;
    state.counters["opening_frame_ms"] = opening;
    state.counters["load_ms"] = load / n;
    state.counters["frames"] = frames / n;
}
BENCHMARK(BM_FramesWhileTheNetworkLoads)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace freerun
