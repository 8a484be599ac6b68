/*
 * Turns a model's name in a field into a shared, loaded Model, and back into the name. Decoding
 * checks the name, settles on a path, then reads the model through the context's shared store;
 * each failure it detects is thrown as a FieldError.
 */
#include "platform/render/ModelFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/core/ContentCache.h"
#include "platform/render/GltfReader.h"

namespace freerun {

namespace {

bool fitName(const std::string& name) {
    // Checked before any path is built: "cars/NA1" passes, while "/NA1" and "../NA1" would lead
    // out of models/.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/' || c == '.' || c == ' ';
    });
}

bool hasExtension(const std::string& name) { return name.ends_with(".glb") || name.ends_with(".gltf"); }

}  // namespace

void FieldCodec<ModelFile>::decode(const Value& v, ModelFile& out, const FieldContext& ctx) {
    if (v.isNull()) {
        out = {};
        return;
    }
    if (!v.isString()) throw FieldError("expected a model file's name, got " + v.describe());
    const std::string& name = v.asString();
    if (!fitName(name)) throw FieldError("\"" + name + "\" is not a model file's name under models/");
    std::string path = ctx.contentFile("models/" + (hasExtension(name) ? name : name + ".glb"));
    std::error_code unseen;
    // With an error code, a failed lookup counts as no regular file instead of throwing a
    // filesystem exception.
    auto file = std::filesystem::status(path, unseen);
    if (!hasExtension(name) && !std::filesystem::exists(file)) {
        path = ctx.contentFile("models/" + name + ".gltf");
        file = std::filesystem::status(path, unseen);
    }
    if (!std::filesystem::is_regular_file(file))
        throw FieldError("there is no model file " + path + (hasExtension(name) ? "" : " (nor a .glb)"));
    try {
        // If reading throws, neither member has been assigned yet, so `out` keeps its former model
        // and name together.
        out.model = ctx.shared<Model>("model " + ContentCache::keyOf(path),
                                      [&path] { return std::make_shared<const Model>(GltfReader::read(path)); });
        out.name = name;
    } catch (const ModelError& e) {
        throw FieldError(e.what());
    }
}

// An empty name is written as null, which decode turns back into an empty ModelFile.
Value FieldCodec<ModelFile>::encode(const ModelFile& file) { return file.name.empty() ? Value() : Value(file.name); }

}  // namespace freerun
