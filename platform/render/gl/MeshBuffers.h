#pragma once

#include <cstddef>

namespace freerun {

struct Mesh;

/// One mesh on the GPU: its vertices (position at attribute 0, normal at 1, colour at 2, road
/// surface coordinates at 3) and its triangles. Made and destroyed with a GL context current.
class MeshBuffers {
public:
    /// Uploads `mesh`. A vertex without a normal faces up, one without a colour is white and one
    /// without road coordinates lies at (0, 0); a triangle with an index past the last vertex is
    /// left out.
    explicit MeshBuffers(const Mesh& mesh);
    ~MeshBuffers();
    MeshBuffers(const MeshBuffers&) = delete;
    MeshBuffers& operator=(const MeshBuffers&) = delete;

    /// Draws the triangles with the program in use.
    void draw() const;
    /// Whether the mesh is drawn as a decal over the surface it lies on.
    bool decal() const { return decal_; }
    /// How many indices the triangles kept.
    std::size_t indexCount() const { return indexCount_; }

private:
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    std::size_t indexCount_ = 0;
    bool decal_ = false;
};

}  // namespace freerun
