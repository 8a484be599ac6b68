#pragma once

#include <cstddef>

#include "platform/render/MeshInstance.h"

namespace freerun {

struct Mesh;

/// One mesh on the GPU: its vertices (position at attribute 0, normal at 1, colour at 2, road
/// surface coordinates at 3, emission at 4) and its triangles, drawn as many copies at once, each
/// placed by a MeshInstance read from an instance buffer (attributes 5 to 10). The colour's alpha
/// is 1 on the mesh's paint vertices and 0 elsewhere, for a copy's paint to pick them out. Made and
/// destroyed with a GL context current.
class MeshBuffers {
public:
    /// The attribute the first of an instance's vec4s goes to.
    static constexpr unsigned firstInstanceAttribute = 5;
    static constexpr unsigned instanceAttributes = sizeof(MeshInstance) / (4 * sizeof(float));

    /// Uploads `mesh`. A vertex without a normal faces up, one without a colour is white, one
    /// without road coordinates lies at (0, 0) and one without emission gives off none; a
    /// triangle or a paint vertex with an index past the last vertex is left out.
    explicit MeshBuffers(const Mesh& mesh);
    ~MeshBuffers();
    /// The bytes that uploading `mesh` sends to the GPU (at most: left-out triangles send less).
    static std::size_t bytesFor(const Mesh& mesh);
    MeshBuffers(const MeshBuffers&) = delete;
    MeshBuffers& operator=(const MeshBuffers&) = delete;

    /// Draws `count` copies with the program in use, their MeshInstances read from `instanceBuffer`
    /// starting at the `first`.
    void drawInstances(unsigned instanceBuffer, std::size_t first, std::size_t count) const;
    /// Whether the mesh is drawn as a decal over the surface it lies on.
    bool decal() const { return decal_; }
    /// Whether its vertices carry road coordinates (a road's decks, marks and barriers).
    bool onRoad() const { return onRoad_; }
    /// How many indices the triangles kept.
    std::size_t indexCount() const { return indexCount_; }

private:
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    std::size_t indexCount_ = 0;
    bool decal_ = false;
    bool onRoad_ = false;
};

}  // namespace freerun
