#pragma once

#include <memory>
#include <string>

#include "platform/core/FieldCodec.h"
#include "platform/render/Model.h"

namespace freerun {

/// A model file under content/models/ by name: "cars/NA1" is cars/NA1.glb, or cars/NA1.gltf where
/// there is no .glb (a name may give its extension too); and the model read from it.
struct ModelFile {
    std::string name;
    /// Shared by every field that names the file, for as long as the file stays as it was.
    std::shared_ptr<const Model> model;
};

/// Written as the file's name. Reading it reads the model (GltfReader) on the thread that decodes
/// the field, the scene loader's worker for a background load; a name that leaves the models
/// folder, a missing file or one that cannot be read is a FieldError naming the file.
template <>
struct FieldCodec<ModelFile> {
    static void decode(const Value& v, ModelFile& out, const FieldContext& ctx);
    static Value encode(const ModelFile& file);
};

}  // namespace freerun
