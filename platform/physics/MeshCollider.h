#pragma once

#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/PreparedMesh.h"

namespace freerun {

/// A fixed triangle mesh (roads, barriers): `triangles` lists three vertex indices a triangle.
/// Scene files give the two lists; generated geometry comes as a prepared mesh, whose collision
/// tree was built beforehand (on a loader's worker, say).
class MeshCollider final : public Behaviour<MeshCollider, Collider> {
public:
    static const FieldTable& fields();
    std::vector<Vec3> vertices;
    std::vector<int> triangles;

    /// Replaces the mesh; the world takes the new shape before its next integration.
    void setMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
    /// Replaces the mesh with one already prepared; the two lists are left empty.
    void setMesh(std::shared_ptr<const PreparedMesh> prepared);
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    bool fixedOnly() const override { return true; }

protected:
    void onFieldChanged(const std::string& field) override;

private:
    mutable std::shared_ptr<const PreparedMesh> prepared_;  // built from the lists on first use
};

}  // namespace freerun
