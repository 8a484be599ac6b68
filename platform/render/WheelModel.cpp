/*
 * Builds a wheel mesh from a collider's radius and moves it with the suspension, steering and
 * travel of the car. The collider is looked up on the parent whenever it is needed. Each frame
 * rebuilds the mesh if the radius changed, adds the distance covered to the roll, then places the
 * object; the roll needs the previous frame's mount position, so the first frame after enabling
 * only records it.
 */
#include "platform/render/WheelModel.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Interpolation.h"
#include "platform/render/MeshRenderer.h"

namespace freerun {

namespace {

constexpr int sides = 16;
constexpr float hubShare = 0.62f;  // of the radius
constexpr float degreesPerRadian = 180.0f / std::numbers::pi_v<float>;

/// Adds triangle a, b, c, its front turned towards `facing` as the mesh's winding rule has it.
void triangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 facing) {
    // The cross product tells which way the order a, b, c faces. If that is away from `facing`,
    // swapping two corners turns the triangle over, so callers may give the corners in either
    // order.
    const Vec3 front = Vec3::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    if (Vec3::dot(front, facing) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// The three arrays grow together, so the returned index holds for position, normal and colour
// alike.
std::uint32_t vertex(Mesh& mesh, Vec3 p, Vec3 normal, Color color) {
    mesh.positions.push_back(p);
    mesh.normals.push_back(normal);
    mesh.colors.push_back(color);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

/// The point `k` of `sides` steps round the axle at `radius`, `x` along it.
Vec3 rim(int k, float radius, float x) {
    // Step 0 is at the top (+y) and the steps turn towards +z: with 16 sides, step 4 is a quarter
    // turn, at z = radius. Step 16 comes back to the start, so k + 1 needs no wrapping.
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(k) / sides;
    return {x, radius * std::cos(a), radius * std::sin(a)};
}

}  // namespace

const FieldTable& WheelModel::fields() {
    static const FieldTable table = FieldTable::of<WheelModel>("WheelModel", [](auto& t) {
        t.field("width", &WheelModel::width).range(0, 5)
            .field("tyreColor", &WheelModel::tyreColor)
            .field("hubColor", &WheelModel::hubColor)
            .state("rollAngle", &WheelModel::roll_)
            .template needs<MeshRenderer>();
    });
    return table;
}

WheelCollider* WheelModel::collider() const {
    GameObject* parent = gameObject().parent();
    return parent ? parent->getComponent<WheelCollider>() : nullptr;
}

void WheelModel::onCreated() {
    // Without a collider there is no radius to build from, and onFrame returns early as well.
    if (WheelCollider* wheel = collider()) build(wheel->radius);
    else engine().log().write("WheelModel on \"" + gameObject().name() + "\" has no WheelCollider above it");
}

// The car may have moved far while this was disabled; forgetting the old position keeps that jump
// from turning into roll.
void WheelModel::onEnabled() { hasLastMount_ = false; }

// Width and both colours are baked into the mesh, so a change to them shows only after a rebuild.
void WheelModel::onFieldChanged(const std::string&) {
    if (WheelCollider* wheel = collider()) build(wheel->radius);
}

void WheelModel::onFrame() {
    WheelCollider* wheel = collider();
    if (!wheel) return;
    // The radius belongs to the collider, and a change there does not call onFieldChanged here.
    if (wheel->radius != builtRadius_) build(wheel->radius);
    const Transform& mount = wheel->transform();
    const Rigidbody* body = wheel->attachedRigidbody();
    const Quat carTurn = body ? body->transform().rotation() : mount.rotation();
    const Quat steered = carTurn * Quat::angleAxis(wheel->steerAngle, {0, 1, 0});
    const Vec3 at = mount.position();
    // Rolled by the way the car is drawn, which moves every frame, not only on physics steps.
    const Vec3 drawnAt = Interpolation::poseOf(mount, engine().time().stepShare()).position;
    if (hasLastMount_ && wheel->radius > 0) {
        // Only movement along the steered heading rolls the wheel: sliding sideways adds nothing
        // and reversing counts as negative. With a radius of 0.3, travelling 0.3 is one radian,
        // about 57.3 degrees.
        const float travelled = Vec3::dot(drawnAt - lastMount_, steered * Vec3{0, 0, 1});
        roll_ = std::fmod(roll_ + travelled / wheel->radius * degreesPerRadian, 360.0f);
        // fmod keeps the sign, so 10 degrees rolled back by 30 gives -20, which becomes 340. A
        // tiny negative angle plus 360 can round to exactly 360, which the next line turns into 0.
        if (roll_ < 0) roll_ += 360;
        if (roll_ >= 360) roll_ = 0;
    }
    lastMount_ = drawnAt;
    hasLastMount_ = true;
    // The wheel hangs by the part of the spring that is not compressed: a suspension distance of
    // 0.3 compressed by 0.1 puts it 0.2 below the mount, along the car's own up axis even when the
    // car leans.
    transform().setPosition(at - carTurn * Vec3{0, 1, 0} * (wheel->suspensionDistance - wheel->compression()));
    // A positive turn about the axle brings the front of the tyre down: the way it rolls forward.
    transform().setRotation(steered * Quat::angleAxis(roll_, {1, 0, 0}));
}

// The axle runs along x. Both faces carry the hub, drawn in alternating wedges so that the roll shows.
void WheelModel::build(float radius) {
    // Recorded even when there is no renderer to take the mesh, so that onFrame does not rebuild
    // every frame.
    builtRadius_ = radius;
    auto mesh = std::make_shared<Mesh>();
    const float half = width * 0.5f;
    for (int k = 0; k < sides; ++k) {
        // At radius 1 these points are also unit normals. Neighbouring segments use the same
        // normal at their common edge, so the tread is shaded as round and not as 16 flat strips.
        const Vec3 out0 = rim(k, 1, 0), out1 = rim(k + 1, 1, 0);
        const std::uint32_t a = vertex(*mesh, rim(k, radius, -half), out0, tyreColor);
        const std::uint32_t b = vertex(*mesh, rim(k, radius, half), out0, tyreColor);
        const std::uint32_t c = vertex(*mesh, rim(k + 1, radius, -half), out1, tyreColor);
        const std::uint32_t d = vertex(*mesh, rim(k + 1, radius, half), out1, tyreColor);
        const Vec3 facing = out0 + out1;
        triangle(*mesh, a, b, c, facing);
        triangle(*mesh, c, b, d, facing);
    }
    // With the default colours this takes red from 0.72 down to about 0.46, enough to tell the
    // wedges apart.
    const Color spoke = mix(hubColor, tyreColor, 0.45f);
    // The faces get vertices of their own, since their normals point along the axle and the
    // tread's point outwards.
    for (float x : {-half, half}) {
        const Vec3 n{x < 0 ? -1.0f : 1.0f, 0, 0};
        for (int k = 0; k < sides; ++k) {
            const std::uint32_t a = vertex(*mesh, rim(k, radius, x), n, tyreColor);
            const std::uint32_t b = vertex(*mesh, rim(k + 1, radius, x), n, tyreColor);
            const std::uint32_t c = vertex(*mesh, rim(k, radius * hubShare, x), n, tyreColor);
            const std::uint32_t d = vertex(*mesh, rim(k + 1, radius * hubShare, x), n, tyreColor);
            triangle(*mesh, a, b, c, n);
            triangle(*mesh, c, b, d, n);
            const Color wedge = k % 2 == 0 ? hubColor : spoke;
            // The hub's edge is added again in the wedge's colour; sharing the tyre's vertices
            // would blend the two colours across the triangles.
            const std::uint32_t e = vertex(*mesh, rim(k, radius * hubShare, x), n, wedge);
            const std::uint32_t f = vertex(*mesh, rim(k + 1, radius * hubShare, x), n, wedge);
            const std::uint32_t centre = vertex(*mesh, {x, 0, 0}, n, wedge);
            triangle(*mesh, centre, e, f, n);
        }
    }
    if (auto* renderer = getComponent<MeshRenderer>()) renderer->setMesh(std::move(mesh));
}

}  // namespace freerun
