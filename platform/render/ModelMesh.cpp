/*
 * Hands one part of a model and its paint to the MeshRenderer beside it, and can size and place
 * the object so that the model's wheel mounts meet the car's tyres. Creation and field changes run
 * build() for the mesh and paint; fit() then works on the transform alone. Fitting compares four
 * mounts from the model with four like-named children of the parent, in the order of
 * modelNodes::wheelMounts.
 */
#include "platform/render/ModelMesh.h"

#include <array>
#include <cmath>

#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelNodes.h"

namespace freerun {

namespace {

constexpr float gravity = 9.81f;
// A fit that would shrink or stretch the model further than this is a model of something else.
constexpr float mostFitScale = 4;

/// Where a wheel's tyre rests, in its car's frame: a spring's tyre hangs below its mount by the
/// travel the car's weight leaves it.
Vec3 restingTyre(const GameObject& wheel, const GameObject& car) {
    Vec3 at = wheel.transform().localPosition();
    if (const WheelCollider* spring = wheel.getComponent<WheelCollider>()) {
        const Rigidbody* body = car.getComponent<Rigidbody>();
        // How far a quarter of the car's weight presses the spring, in metres: 1200 kg on springs
        // of 30000 gives 0.098, so with 0.3 of travel the tyre hangs 0.202 below its mount.
        // Without a body or a spring rate it hangs the full travel.
        const float load = body && spring->spring > 0 ? body->mass * gravity / (4 * spring->spring) : 0;
        at.y -= spring->suspensionDistance - std::min(load, spring->suspensionDistance);
    }
    return at;
}

}  // namespace

const FieldTable& ModelMesh::fields() {
    static const FieldTable table = FieldTable::of<ModelMesh>("ModelMesh", [](auto& t) {
        t.field("model", &ModelMesh::model)
            .required()
            .field("part", &ModelMesh::part)
            .field("paint", &ModelMesh::paint)
            .field("fitWheels", &ModelMesh::fitWheels)
            .template needs<MeshRenderer>();
    });
    return table;
}

void ModelMesh::onCreated() {
    build();
    if (fitWheels) fit();
}

void ModelMesh::onFieldChanged(const std::string& field) {
    build();
    // A new part or paint does not move the wheels, so the placement stands.
    if (field == "fitWheels" || (field == "model" && fitWheels)) fit();
}

void ModelMesh::setPaint(Color c) {
    paint = c;
    build();
}

void ModelMesh::build() {
    MeshRenderer* renderer = getComponent<MeshRenderer>();
    if (!renderer) return;
    if (!model.model) {
        // Clears what an earlier model left on the renderer.
        renderer->setMesh(nullptr);
        renderer->setPaint({1, 1, 1, 0});
        return;
    }
    renderer->setMesh(model.model->mesh(part));
    renderer->setPaint(paint);
}

void ModelMesh::fit() {
    const GameObject* car = gameObject().parent();
    if (!model.model || !car) return;
    std::array<Vec3, 4> mounts, tyres;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string name(modelNodes::wheelMounts[i]);
        const auto mount = model.model->mark(name);
        const GameObject* wheel = nullptr;
        // Only direct children are searched, as their local positions share the car's frame with
        // this object's.
        for (const auto& child : car->children())
            if (child->name() == name) wheel = child.get();
        if (!mount || !wheel) {
            engine().log().write("ModelMesh on \"" + gameObject().name() + "\": " + (mount ? "the car" : "the model " + model.name) +
                                 " has no " + name + ", so the model is not fitted to the wheels");
            return;
        }
        mounts[i] = *mount;
        tyres[i] = restingTyre(*wheel, *car);
    }
    auto middle = [](const std::array<Vec3, 4>& p) { return (p[0] + p[1] + p[2] + p[3]) * 0.25f; };
    // Right minus left, averaged over both axles; the wheelbase below is likewise front minus
    // rear, averaged over both sides.
    auto track = [](const std::array<Vec3, 4>& p) { return (p[1].x - p[0].x + p[3].x - p[2].x) * 0.5f; };
    auto wheelbase = [](const std::array<Vec3, 4>& p) { return (p[0].z + p[1].z - p[2].z - p[3].z) * 0.5f; };
    const float across = track(tyres) / track(mounts), along = wheelbase(tyres) / wheelbase(mounts);
    // Mounts with no width or length between them divide by zero, and wheels swapped on one side
    // only give a negative ratio; both are refused here, before the transform is touched.
    auto sensible = [](float s) { return std::isfinite(s) && s > 1 / mostFitScale && s < mostFitScale; };
    if (!sensible(across) || !sensible(along)) {
        engine().log().write("ModelMesh on \"" + gameObject().name() + "\": the wheels of " + model.name +
                             " do not stand as a car's do (left, right, front, rear), so it is not fitted to them");
        return;
    }
    // Wheels give no measure of height, so it takes the mean of the other two: 1.1 across and 0.9
    // along give 1.
    const Vec3 scale{across, (across + along) * 0.5f, along};
    transform().setLocalScale(scale);
    // Scaling also moves the mounts' middle away from the object's origin, so the scaled middle is
    // subtracted: a middle at z 0.2 scaled by 2 lies at 0.4, and tyres centred on 0.1 need z =
    // -0.3. This holds while the object has no rotation of its own.
    transform().setLocalPosition(middle(tyres) - Vec3::scale(middle(mounts), scale));
}

}  // namespace freerun
