// A model file as a model field reads it (a .glb or a .gltf), in a folder of its own with a
// buffer beside it; every paint vertex it marks must be one of its mesh's vertices.
#include <cstdlib>
#include <fstream>

#include "platform/render/GltfReader.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = [] {
        const auto made = freerun::fuzz::scratchFolder("model");
        std::ofstream(made / "car.bin", std::ios::binary) << std::string(64, '\x3f');
        return made.string();
    }();
    try {
        const freerun::Model model = freerun::GltfReader::parse({data, data + size}, folder, "car.glb");
        for (const freerun::Model::Part& part : model.parts())
            for (const freerun::Mesh* level = part.mesh.get(); level; level = level->coarser.get())
                for (std::uint32_t v : level->paintVertices)
                    if (v >= level->positions.size()) std::abort();
    } catch (const freerun::ModelError&) {
    }
    return 0;
}
