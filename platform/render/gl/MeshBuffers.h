#pragma once

#include <cstddef>

namespace freerun {

struct Mesh;

/// One mesh on the GPU: its vertices (position at attribute 0, normal at 1, colour at 2) and its
/// triangles. Made and destroyed with a GL context current.
class MeshBuffers {
public:
    /// Uploads `mesh`. A vertex without a normal faces up and one without a colour is white;
    /// a triangle with an index past the last vertex is left out.
    explicit MeshBuffers(const Mesh& mesh);
    ~MeshBuffers();
    MeshBuffers(const MeshBuffers&) = delete;
    MeshBuffers& operator=(const MeshBuffers&) = delete;

    /// Draws the triangles with the program in use.
    void draw() const;
    /// How many indices the triangles kept.
    std::size_t indexCount() const { return indexCount_; }

private:
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    std::size_t indexCount_ = 0;
};

}  // namespace freerun
