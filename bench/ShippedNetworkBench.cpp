// The shipped expressway, content/roads/Expressway.xodr, read and built as the scene loader's
// worker does when a run scene names it: the file read strictly into roads and a lane graph, and
// laid out into decks, marks, barriers, pillars and their collision, through the road file field's
// own reading, with nothing kept from one iteration to the next. A loading screen waits for it, so
// it should take well under a second.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/world/RoadNetwork.h"

namespace freerun {
namespace {

/// A loader's context that knows only where the content is and keeps nothing.
class ContentOnly final : public FieldContext {
public:
    GameObject* resolveObject(const std::string&) const override { return nullptr; }
    const SkyMaterial* sky(const std::string&) const override { return nullptr; }
    bool checkTemplate(const std::string&) const override { return false; }
    std::string contentFile(const std::string& relative) const override { return FREERUN_CONTENT_DIR "/" + relative; }
    std::shared_ptr<const AudioClip> clip(const std::string&) const override { return nullptr; }
    AudioMixer* mixer(const std::string&) const override { return nullptr; }
};

void BM_ReadAndBuildTheExpressway(benchmark::State& state) {
    const ContentOnly context;
    std::size_t lanes = 0, pieces = 0, triangles = 0, distantTriangles = 0, farthestTriangles = 0, boxes = 0;
    for (auto _ : state) {
        RoadFile file;
        FieldCodec<RoadFile>::decode(Value(std::string("Expressway")), file, context);
        lanes = file.map->lanes().lanes().size();
        pieces = file.decks->pieces.size();
        triangles = distantTriangles = farthestTriangles = 0;
        boxes = 0;
        for (const auto& piece : file.decks->pieces) {
            triangles += (piece.mesh->indices.size() + piece.marks->indices.size()) / 3;
            // The pieces as drawn from afar, where the marks are left out.
            const Mesh* distant = piece.mesh->coarser.get();
            distantTriangles += distant ? distant->indices.size() / 3 : 0;
            farthestTriangles += distant && distant->coarser ? distant->coarser->indices.size() / 3 : 0;
            boxes += piece.solids->size();
        }
        benchmark::DoNotOptimize(file);
    }
    state.counters["lanes"] = static_cast<double>(lanes);
    state.counters["pieces"] = static_cast<double>(pieces);
    state.counters["drawn_triangles"] = static_cast<double>(triangles);
    state.counters["distant_triangles"] = static_cast<double>(distantTriangles);
    state.counters["farthest_triangles"] = static_cast<double>(farthestTriangles);
    state.counters["boxes"] = static_cast<double>(boxes);
}
BENCHMARK(BM_ReadAndBuildTheExpressway)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace freerun
