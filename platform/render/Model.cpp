/*
 * Looks up a model's parts by name in a list and its marks in a map. An unknown part yields the
 * one empty mesh made in the constructor, an unknown mark no value.
 */
#include "platform/render/Model.h"

namespace freerun {

Model::Model(std::vector<Part> parts, std::map<std::string, Vec3, std::less<>> marks)
    : parts_(std::move(parts)), marks_(std::move(marks)), empty_(std::make_shared<const Mesh>()) {}

std::shared_ptr<const Mesh> Model::mesh(const std::string& name) const {
    for (const Part& p : parts_)
        if (p.name == name) return p.mesh;
    return empty_;
}

std::optional<Vec3> Model::mark(const std::string& name) const {
    auto found = marks_.find(name);
    if (found == marks_.end()) return std::nullopt;
    return found->second;
}

std::size_t Model::triangleCount() const {
    std::size_t n = 0;
    // Counts full-detail meshes only, not their coarser chain.
    for (const Part& p : parts_) n += p.mesh->indices.size() / 3;
    return n;
}

}  // namespace freerun
