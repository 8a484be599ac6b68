/*
 * Gives the world a fixed triangle mesh, built from the vertex and triangle lists or prepared
 * elsewhere. Each setMesh swaps the source and, if the collider is active, has the world reshape
 * it. The world then calls makeShape when it next settles, which builds a tree only if none is
 * held.
 */
#include "platform/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/ContentLimits.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace freerun {

namespace {

/// The prepared tree under the collider's scale; it keeps the tree alive as long as it is used.
class SharedMeshShape final : public btScaledBvhTriangleMeshShape {
public:
    // The base is built before the members, so mesh is still set when its shape is read and only
    // then moves into mesh_.
    SharedMeshShape(std::shared_ptr<const PreparedMesh> mesh, const btVector3& scale)
        : btScaledBvhTriangleMeshShape(mesh->shape(), scale), mesh_(std::move(mesh)) {}

private:
    std::shared_ptr<const PreparedMesh> mesh_;
};

}  // namespace

const FieldTable& MeshCollider::fields() {
    static const FieldTable table = FieldTable::of<MeshCollider>("MeshCollider", [](auto& t) {
        t.field("isTrigger", &MeshCollider::isTrigger)
            .field("center", &MeshCollider::center).range(-limits::worldExtent, limits::worldExtent)
            .field("vertices", &MeshCollider::vertices).range(-limits::worldExtent, limits::worldExtent)
            .field("triangles", &MeshCollider::triangles);
    });
    return table;
}

void MeshCollider::setMesh(std::vector<Vec3> v, std::vector<int> t) {
    vertices = std::move(v);
    triangles = std::move(t);
    // Without this makeShape would go on using the old tree and ignore the new lists.
    prepared_ = nullptr;
    if (isActiveAndEnabled()) PhysicsWorld::of(engine()).reshape(*this);
}

void MeshCollider::setMesh(std::shared_ptr<const PreparedMesh> prepared) {
    vertices.clear();
    triangles.clear();
    prepared_ = std::move(prepared);
    if (isActiveAndEnabled()) PhysicsWorld::of(engine()).reshape(*this);
}

void MeshCollider::onFieldChanged(const std::string& field) {
    prepared_ = nullptr;
    Collider::onFieldChanged(field);
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(Vec3 scale) const {
    if (!prepared_) {
        std::size_t dropped = 0;
        // Kept in prepared_, so a later reshape or another scale reuses the tree, and skipped
        // indices are logged once a build.
        prepared_ = PreparedMesh::build(vertices, triangles, &dropped);
        if (dropped > 0)
            engine().log().write("physics: " + gameObject().path() + ": mesh collider skips " +
                                 std::to_string(dropped) + " vertex indices that make no whole triangle in range");
    }
    // With no triangles the collider still joins the world, under a shape that touches nothing.
    if (prepared_->empty()) return std::make_unique<btEmptyShape>();
    // The scale lies in the wrapper and not in the tree, so colliders of different scales can
    // share one prepared mesh.
    return std::make_unique<SharedMeshShape>(prepared_, btVector3(scale.x, scale.y, scale.z));
}

}  // namespace freerun
