/*
 * Times the synthesis of whole audio clips from the JSON descriptions in the content folder: four
 * music tracks, each registered as a case of its own, and one engine sound. Every pass calls
 * generateFile on the path again, so whatever that call does with the file is part of the figure.
 */
#include "platform/audio/ClipSynth.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Scenes generate their music on the loader's worker while the loading screen shows, so one
// whole track is the figure that matters.
void BM_GenerateTrack(benchmark::State& state, const std::string& name) {
    const std::string path = std::string(FREERUN_CONTENT_DIR) + "/audio/music/" + name + ".json";
    double seconds = 0;
    for (auto _ : state) {
        freerun::AudioClip clip = freerun::ClipSynth::generateFile(path);
        // Overwritten on each pass, so the counter gives the length of one clip and not a sum over
        // the iterations.
        seconds = clip.length();
        benchmark::DoNotOptimize(clip.samples.data());
    }
    state.counters["track_s"] = seconds;
}
BENCHMARK_CAPTURE(BM_GenerateTrack, night_expressway, std::string("night_expressway"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateTrack, harbour_lights, std::string("harbour_lights"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateTrack, morning_rain, std::string("morning_rain"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateTrack, tunnel_run, std::string("tunnel_run"))->Unit(benchmark::kMillisecond);

void BM_GenerateEngine(benchmark::State& state) {
    const std::string path = std::string(FREERUN_CONTENT_DIR) + "/audio/engine_FC.json";
    for (auto _ : state) benchmark::DoNotOptimize(freerun::ClipSynth::generateFile(path).samples.data());
}
BENCHMARK(BM_GenerateEngine)->Unit(benchmark::kMillisecond);

}  // namespace
