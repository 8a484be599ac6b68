/*
 * Turns vertex and index lists into a Bullet triangle mesh shape whose bounding tree is already
 * built. The build step flattens the points, copies the usable triangles and moves both arrays
 * into an object on the heap. The shape reads them there without copying, so they must outlive it
 * and stay put. With no usable triangle, neither the arrays nor the shape is created.
 */
#include "platform/physics/PreparedMesh.h"

#include <btBulletCollisionCommon.h>

namespace freerun {

/// The vertex and index arrays a Bullet mesh reads from; they live as long as the tree.
struct PreparedMesh::Arrays {
    std::vector<btScalar> points;
    std::vector<int> indices;
    // Must stay the last member: members are initialised in declaration order, and the view takes
    // its pointers and counts from the two vectors.
    btTriangleIndexVertexArray view;

    Arrays(std::vector<btScalar> p, std::vector<int> i)
        : points(std::move(p)),
          indices(std::move(i)),
          view(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
               static_cast<int>(points.size() / 3), points.data(), 3 * sizeof(btScalar)) {}
};

PreparedMesh::PreparedMesh() = default;
PreparedMesh::~PreparedMesh() = default;

std::shared_ptr<const PreparedMesh> PreparedMesh::build(const std::vector<Vec3>& vertices,
                                                        const std::vector<int>& triangles,
                                                        std::size_t* dropped) {
    std::vector<btScalar> points;
    points.reserve(vertices.size() * 3);
    for (Vec3 v : vertices) points.insert(points.end(), {v.x, v.y, v.z});
    std::vector<int> indices;
    indices.reserve(triangles.size());
    const int count = static_cast<int>(vertices.size());
    // Counts leftover indices and bad triangles together: 8 indices start it at 2, and one
    // out-of-range triangle makes it 3.
    std::size_t left = triangles.size() % 3;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            ++left;
            continue;
        }
        indices.insert(indices.end(), {a, b, c});
    }
    if (dropped) *dropped = left;
    std::shared_ptr<PreparedMesh> mesh(new PreparedMesh);
    if (indices.empty()) return mesh;
    mesh->arrays_ = std::make_unique<Arrays>(std::move(points), std::move(indices));
    mesh->shape_ = std::make_unique<btBvhTriangleMeshShape>(&mesh->arrays_->view, true);
    return mesh;
}

}  // namespace freerun
