// A model file as a model field reads it (a .glb or a .gltf), in a folder of its own with a
// buffer beside it, then painted as the traffic paints its cars.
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
        for (const freerun::Model::Part& part : model.parts()) model.mesh(part.name, freerun::Color{1, 0, 0, 1});
    } catch (const freerun::ModelError&) {
    }
    return 0;
}
