#include "platform/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace freerun {

namespace {

/// The vertex and index arrays a Bullet mesh reads from, kept alive with the shape.
struct MeshArrays {
    std::vector<btScalar> points;
    std::vector<int> indices;
    btTriangleIndexVertexArray view;

    MeshArrays(std::vector<btScalar> p, std::vector<int> i)
        : points(std::move(p)),
          indices(std::move(i)),
          view(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
               static_cast<int>(points.size() / 3), points.data(), 3 * sizeof(btScalar)) {}
};

// The arrays come first among the bases, so they exist before the tree is built over them.
struct OwnedMeshShape : private MeshArrays, public btBvhTriangleMeshShape {
    OwnedMeshShape(std::vector<btScalar> p, std::vector<int> i)
        : MeshArrays(std::move(p), std::move(i)), btBvhTriangleMeshShape(&view, true) {}
};

}  // namespace

const FieldTable& MeshCollider::fields() {
    static const FieldTable table = FieldTable::of<MeshCollider>("MeshCollider", [](auto& t) {
        t.field("isTrigger", &MeshCollider::isTrigger)
            .field("center", &MeshCollider::center)
            .field("vertices", &MeshCollider::vertices)
            .field("triangles", &MeshCollider::triangles);
    });
    return table;
}

void MeshCollider::setMesh(std::vector<Vec3> v, std::vector<int> t) {
    vertices = std::move(v);
    triangles = std::move(t);
    if (isActiveAndEnabled()) PhysicsWorld::of(engine()).reshape(*this);
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(Vec3 scale) const {
    std::vector<btScalar> points;
    points.reserve(vertices.size() * 3);
    for (Vec3 v : vertices) {
        Vec3 s = Vec3::scale(v, scale);
        points.insert(points.end(), {s.x, s.y, s.z});
    }
    std::vector<int> indices;
    const int count = static_cast<int>(vertices.size());
    std::size_t dropped = 0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        bool inRange = a >= 0 && b >= 0 && c >= 0 && a < count && b < count && c < count;
        if (!inRange) {
            ++dropped;
            continue;
        }
        indices.insert(indices.end(), {a, b, c});
    }
    if (dropped > 0 || triangles.size() % 3 != 0)
        engine().log().write("physics: " + gameObject().path() + ": mesh collider skips " +
                             std::to_string(dropped) + " triangles with vertex indices out of range" +
                             (triangles.size() % 3 ? " and a trailing incomplete triangle" : ""));
    if (indices.empty()) return std::make_unique<btEmptyShape>();
    return std::make_unique<OwnedMeshShape>(std::move(points), std::move(indices));
}

}  // namespace freerun
