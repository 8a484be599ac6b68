#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vec3.h"
#include "platform/render/Mesh.h"

namespace freerun {

/// A model as a model file describes it, in the game's axes: the meshes of its parts and where its
/// named nodes stand (see modelNodes). Never changed once read, so one model serves every car
/// drawn with it, from any thread.
class Model {
public:
    /// One part: the body ("") or one kept apart from it (lamps, wheels), all its meshes in one,
    /// and down the mesh's `coarser` chain the part as the model's coarser levels draw it.
    struct Part {
        std::string name;
        std::shared_ptr<const Mesh> mesh;
        /// The vertices of the paint material, which a paint colour replaces.
        std::vector<std::uint32_t> paintVertices;
        /// The same for each mesh down the coarser chain, in its order.
        std::vector<std::vector<std::uint32_t>> coarserPaintVertices;
    };

    Model(std::vector<Part> parts, std::map<std::string, Vec3, std::less<>> marks);

    /// The mesh of part `name`, in `paint` where the model has paint if one is given (its coarser
    /// meshes too); an empty mesh if the model has no such part. The painted meshes of one colour
    /// are made once and shared, so that cars of one model and colour draw one mesh.
    std::shared_ptr<const Mesh> mesh(const std::string& name, std::optional<Color> paint = std::nullopt) const;
    /// Where the node `name` stands, for the names of modelNodes the model has.
    std::optional<Vec3> mark(const std::string& name) const;
    const std::vector<Part>& parts() const { return parts_; }
    std::size_t triangleCount() const;

private:
    const Part* part(const std::string& name) const;

    std::vector<Part> parts_;
    std::map<std::string, Vec3, std::less<>> marks_;
    std::shared_ptr<const Mesh> empty_;
    struct Painted {
        std::mutex mutex;
        std::map<std::tuple<std::string, float, float, float, float>, std::shared_ptr<const Mesh>> meshes;
    };
    std::unique_ptr<Painted> painted_;
};

}  // namespace freerun
