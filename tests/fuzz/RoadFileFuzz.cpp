// A road file as a road network field reads it: checked, then built into decks, barriers and
// supports with their collision trees.
#include "platform/physics/PreparedMesh.h"
#include "platform/scenes/SceneError.h"
#include "platform/world/RoadBuilder.h"
#include "platform/world/RoadDescription.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto description = freerun::RoadDescription::parse(freerun::fuzz::text(data, size), "Roads.json");
        auto built = freerun::RoadBuilder::build(description);
        for (auto& piece : built.pieces) piece.collision = freerun::PreparedMesh::build(piece.vertices, piece.triangles);
    } catch (const freerun::SceneError&) {
    }
    return 0;
}
