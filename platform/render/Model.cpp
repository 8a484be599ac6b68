#include "platform/render/Model.h"

namespace freerun {

namespace {

// Colours asked for beyond this many are painted for each asker instead of kept: a script that
// repaints a car every frame must not fill memory.
constexpr std::size_t mostKeptPaints = 256;

/// `mesh` and the meshes down its coarser chain, each copied with `paint` on the vertices of its
/// list in `paintVertices` (the chain's order).
std::shared_ptr<const Mesh> paintedChain(const Mesh& mesh, const std::vector<const std::vector<std::uint32_t>*>& paintVertices,
                                         std::size_t level, Color paint) {
    auto painted = std::make_shared<Mesh>(mesh);
    if (level < paintVertices.size())
        for (std::uint32_t v : *paintVertices[level]) painted->colors[v] = paint;
    if (mesh.coarser) painted->coarser = paintedChain(*mesh.coarser, paintVertices, level + 1, paint);
    return painted;
}

}  // namespace

Model::Model(std::vector<Part> parts, std::map<std::string, Vec3, std::less<>> marks)
    : parts_(std::move(parts)), marks_(std::move(marks)), empty_(std::make_shared<const Mesh>()), painted_(std::make_unique<Painted>()) {}

const Model::Part* Model::part(const std::string& name) const {
    for (const Part& p : parts_)
        if (p.name == name) return &p;
    return nullptr;
}

std::shared_ptr<const Mesh> Model::mesh(const std::string& name, std::optional<Color> paint) const {
    const Part* p = part(name);
    if (!p) return empty_;
    std::vector<const std::vector<std::uint32_t>*> paintVertices{&p->paintVertices};
    bool painted = !p->paintVertices.empty();
    for (const auto& level : p->coarserPaintVertices) {
        paintVertices.push_back(&level);
        painted = painted || !level.empty();
    }
    if (!paint || !painted) return p->mesh;
    const auto key = std::make_tuple(name, paint->r, paint->g, paint->b, paint->a);
    std::lock_guard lock(painted_->mutex);
    auto& kept = painted_->meshes;
    if (auto found = kept.find(key); found != kept.end()) return found->second;
    auto made = paintedChain(*p->mesh, paintVertices, 0, *paint);
    if (kept.size() < mostKeptPaints) kept.emplace(key, made);
    return made;
}

std::optional<Vec3> Model::mark(const std::string& name) const {
    auto found = marks_.find(name);
    if (found == marks_.end()) return std::nullopt;
    return found->second;
}

std::size_t Model::triangleCount() const {
    std::size_t n = 0;
    for (const Part& p : parts_) n += p.mesh->indices.size() / 3;
    return n;
}

}  // namespace freerun
