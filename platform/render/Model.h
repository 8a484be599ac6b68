#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Vec3.h"
#include "platform/render/Mesh.h"

namespace freerun {

/// A model as a model file describes it, in the game's axes: the meshes of its parts and where its
/// named nodes stand (see modelNodes). Never changed once read, so one model serves every car
/// drawn with it, from any thread.
class Model {
public:
    /// One part: the body ("") or one kept apart from it (lamps, wheels), all its meshes in one,
    /// and down the mesh's `coarser` chain the part as the model's coarser levels draw it. Each
    /// mesh of the chain marks the vertices of the paint material as its paint vertices.
    struct Part {
        std::string name;
        std::shared_ptr<const Mesh> mesh;
    };

    Model(std::vector<Part> parts, std::map<std::string, Vec3, std::less<>> marks);

    /// The mesh of part `name`; an empty mesh if the model has no such part.
    std::shared_ptr<const Mesh> mesh(const std::string& name) const;
    /// Where the node `name` stands, for the names of modelNodes the model has.
    std::optional<Vec3> mark(const std::string& name) const;
    const std::vector<Part>& parts() const { return parts_; }
    std::size_t triangleCount() const;

private:
    std::vector<Part> parts_;
    std::map<std::string, Vec3, std::less<>> marks_;
    std::shared_ptr<const Mesh> empty_;
};

}  // namespace freerun
