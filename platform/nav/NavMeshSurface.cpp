/*
 * Turns the solid colliders under an object into world-space triangles and gets a navigation mesh
 * for them, read from the bake if there is one for their key and built on the spot otherwise. That
 * happens once, in onCreated, so colliders changed later do not alter the mesh. Enabling and
 * disabling then add the mesh to the shared NavigationSystem and take it out, and do nothing when
 * it is null. The frame callback drives that system, which ignores further calls in the same
 * frame.
 */
#include "platform/nav/NavMeshSurface.h"

#include <array>
#include <string>

#include "platform/nav/NavMeshBake.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"

namespace freerun {

namespace {

// Scales, then rotates, then moves, so the scale acts along the object's own axes.
Vec3 toWorld(const Transform& t, Vec3 local) { return t.position() + t.rotation() * Vec3::scale(local, t.lossyScale()); }

void addBox(const BoxCollider& box, NavGeometry& out) {
    const Transform& t = box.transform();
    Vec3 half = box.size * 0.5f;
    // Each sign picks a side of the box: with a size of (2, 4, 6), corner(-1, 1, 1) lies at the
    // centre plus (-1, 2, 3) before the transform.
    auto corner = [&](int sx, int sy, int sz) {
        return toWorld(t, box.center + Vec3::scale(half, {static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sz)}));
    };
    Vec3 middle = toWorld(t, box.center);
    // Each face as its four corners in turn; the winding is fixed up afterwards, so a mirrored
    // (negatively scaled) box still faces outwards.
    const std::array<std::array<Vec3, 4>, 6> faces{{
        {corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1)},
        {corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1)},
        {corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1)},
        {corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1)},
        {corner(-1, -1, -1), corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1)},
        {corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1)},
    }};
    for (const auto& f : faces) {
        // Points from the box's middle to the middle of the face. A normal that runs against it
        // faces inwards, as on a box scaled by -1 on one axis, so the triangles' last two corners
        // are swapped. In a box without thickness the product is zero for its two broad faces,
        // which keep the order listed above.
        Vec3 outward = (f[0] + f[1] + f[2] + f[3]) * 0.25f - middle;
        bool flip = Vec3::dot(Vec3::cross(f[1] - f[0], f[2] - f[0]), outward) < 0;
        if (flip) {
            out.addTriangle(f[0], f[2], f[1]);
            out.addTriangle(f[0], f[3], f[2]);
        } else {
            out.addTriangle(f[0], f[1], f[2]);
            out.addTriangle(f[0], f[2], f[3]);
        }
    }
}

void addMesh(const MeshCollider& mesh, NavGeometry& out) {
    const Transform& t = mesh.transform();
    // Taken before the vertices are appended, because the mesh's own indices count from zero.
    // After one box, which adds 12 triangles with 36 vertices, index 0 of the mesh becomes 36.
    int first = static_cast<int>(out.vertices.size());
    for (Vec3 v : mesh.vertices) out.vertices.push_back(toWorld(t, mesh.center + v));
    const int count = static_cast<int>(mesh.vertices.size());
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        int a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
        // Checked against this mesh's own count before the offset is added; afterwards a bad index
        // could land on another collider's vertex.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        out.triangles.insert(out.triangles.end(), {first + a, first + b, first + c});
    }
}

/// The solid colliders of `object` and its active descendants; mesh colliders that hold only a
/// prepared collision tree have no vertex lists to read and are counted in `unread`.
void collect(const GameObject& object, NavGeometry& out, int& unread, const MeshCollider*& firstUnread) {
    for (auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (auto* box = dynamic_cast<const BoxCollider*>(c.get()); box && !box->isTrigger) {
            addBox(*box, out);
        } else if (auto* mesh = dynamic_cast<const MeshCollider*>(c.get()); mesh && !mesh->isTrigger) {
            if (!mesh->vertices.empty()) {
                addMesh(*mesh, out);
            } else if (unread++ == 0) {
                firstUnread = mesh;
            }
        }
    }
    // An inactive or destroyed child takes its whole subtree out of the walk.
    for (auto& child : object.children())
        if (child->activeSelf() && !child->isDestroyed()) collect(*child, out, unread, firstUnread);
}

}  // namespace

const FieldTable& NavMeshSurface::fields() {
    // Built on the first call and shared by later ones.
    static const FieldTable table = FieldTable::of<NavMeshSurface>("NavMeshSurface", [](auto& t) {
        t.field("agentRadius", &NavMeshSurface::agentRadius).range(0, 10)
            .field("agentHeight", &NavMeshSurface::agentHeight).range(0, 20)
            .field("maxSlope", &NavMeshSurface::maxSlope).range(0, 90)
            .field("cellSize", &NavMeshSurface::cellSize).range(0.05, 10);
    });
    return table;
}

// Defined here, where NavMeshData is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::onCreated() {
    NavGeometry geometry;
    int unread = 0;
    const MeshCollider* firstUnread = nullptr;
    collect(gameObject(), geometry, unread, firstUnread);
    const std::string where = "navigation: " + gameObject().path() + ": ";
    if (unread > 0)
        engine().log().write(where + std::to_string(unread) +
                             " mesh collider(s) without vertex lists left out (a prepared mesh has none to read), first " +
                             firstUnread->gameObject().path());
    // Filled by position, so the order must match the members of NavBuildSettings; they are all
    // floats, and a swap would still compile.
    const NavBuildSettings settings{agentRadius, agentHeight, maxSlope, cellSize};
    // Made from the same geometry and settings the builder would get, so the lookup asks for this
    // ground and this walker.
    bakeKey_ = NavMeshBake::keyOf(geometry, settings);
    mesh_ = NavMeshBake::read(NavMeshBake::fileFor(NavMeshBake::builtFolder(), bakeKey_), bakeKey_);
    baked_ = mesh_ != nullptr;
    // A baked mesh skips the builder and with it the notes for the log.
    if (baked_) return;
    std::vector<std::string> notes;
    mesh_ = NavMeshBuilder::build(geometry, settings, notes);
    for (const std::string& note : notes) engine().log().write(where + note);
}

void NavMeshSurface::onEnabled() {
    if (mesh_) NavigationSystem::of(engine()).add(*this);
}

void NavMeshSurface::onDisabled() {
    if (mesh_) NavigationSystem::of(engine()).remove(*this);
}

void NavMeshSurface::onFrame() { NavigationSystem::of(engine()).updateOncePerFrame(); }

}  // namespace freerun
