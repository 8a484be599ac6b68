#pragma once

#include <memory>
#include <vector>

#include "platform/core/Vec3.h"

class btBvhTriangleMeshShape;

namespace freerun {

/// A triangle mesh with its collision tree already built, ready for a MeshCollider. Building the
/// tree is the slow part of taking a mesh into the physics world, so a loader builds it on its
/// worker thread and the world only wraps it. Immutable once built; safe to share.
class PreparedMesh {
public:
    /// Builds the tree over the triangles whose three indices are all in range; `dropped` (if
    /// given) gets the number of triangles left out and of indices after the last whole one.
    static std::shared_ptr<const PreparedMesh> build(const std::vector<Vec3>& vertices,
                                                     const std::vector<int>& triangles,
                                                     std::size_t* dropped = nullptr);
    ~PreparedMesh();
    PreparedMesh(const PreparedMesh&) = delete;
    PreparedMesh& operator=(const PreparedMesh&) = delete;

    bool empty() const { return shape_ == nullptr; }
    /// The tree, or null for a mesh without triangles.
    btBvhTriangleMeshShape* shape() const { return shape_.get(); }

private:
    struct Arrays;
    PreparedMesh();

    std::unique_ptr<Arrays> arrays_;
    std::unique_ptr<btBvhTriangleMeshShape> shape_;
};

}  // namespace freerun
