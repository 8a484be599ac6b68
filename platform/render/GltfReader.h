#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/Model.h"

namespace freerun {

/// What is wrong with a model file; the message names the file.
class ModelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads glTF 2.0 models: a binary `.glb`, or a `.gltf` with its buffers in files beside it or
/// written into it. The meshes' triangles (lists, strips and fans; points and lines are left out)
/// are placed by their nodes' transforms under the file's scene, and each vertex takes its
/// material's base colour (times its own COLOR_0) and emissive colour (times the strength
/// KHR_materials_emissive_strength gives), from glTF's linear values into the game's display
/// colours. Textures are not read: a textured material shows its base colour.
///
/// glTF is right-handed (y up, a model facing +z, its left side towards +x); the game's world is
/// left-handed (x right). The reader mirrors the model once, x to −x, turning every triangle's
/// winding and every normal with it, so a model's left side stays on its left.
///
/// Models are outside input. A file that needs an extension the reader does not know
/// (`extensionsRequired`: mesh compression, say) is refused; a buffer or image named by URI must
/// lie inside the model's own folder; files, buffers, vertex and triangle counts and the node tree
/// have the limits below. Any problem throws ModelError naming the file.
class GltfReader {
public:
    /// The largest model file, and the largest buffer or image file it names (bytes).
    static constexpr std::uintmax_t largestFileBytes = 64u << 20;
    /// The most bytes of buffers one model holds altogether.
    static constexpr std::uintmax_t mostBufferBytes = 128u << 20;
    /// The most vertices and triangles one model draws; a shaped car needs under 10,000.
    static constexpr std::size_t mostVertices = 1'000'000;
    static constexpr std::size_t mostTriangles = 1'000'000;
    /// The most nodes drawn, and how deep the node tree may go.
    static constexpr std::size_t mostNodes = 10'000;
    static constexpr std::size_t deepestNode = 64;

    /// Reads the model file at `path`.
    static Model read(const std::string& path);
    /// Reads a model from the bytes of its file, whose buffers and images lie in `folder`;
    /// `name` names it in messages.
    static Model parse(const std::vector<std::uint8_t>& bytes, const std::string& folder, const std::string& name);
};

}  // namespace freerun
