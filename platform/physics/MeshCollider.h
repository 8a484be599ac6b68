#pragma once

#include <vector>

#include "platform/physics/Collider.h"

namespace freerun {

/// A fixed triangle mesh (roads, barriers): `triangles` lists three vertex indices a triangle.
/// Generated geometry is handed over with setMesh; scene files give the two lists.
class MeshCollider final : public Behaviour<MeshCollider, Collider> {
public:
    static const FieldTable& fields();
    std::vector<Vec3> vertices;
    std::vector<int> triangles;

    /// Replaces the mesh; the world takes the new shape before its next integration.
    void setMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
};

}  // namespace freerun
