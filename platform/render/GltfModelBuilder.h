#pragma once

#include <tiny_gltf.h>

#include "platform/render/Model.h"

namespace freerun {

/// What a glTF file's scene draws, as a Model in the game's axes (see GltfReader): the meshes
/// under its nodes placed by their transforms, mirrored once, their materials' colours in every
/// vertex, gathered into the body and the parts the model's node names keep apart.
class GltfModelBuilder {
public:
    /// Throws ModelError for anything out of bounds or beyond the reader's limits.
    static Model build(const tinygltf::Model& file);
};

}  // namespace freerun
