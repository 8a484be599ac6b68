#include "platform/render/ModelMesh.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/GltfReader.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenes/SceneError.h"
#include "platform/scenes/SceneLoader.h"
#include "tests/support/GltfText.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

/// A car as the scenes build one: 1000 kg on four springs hung 0.5 m up, 1.42 m apart across and
/// 2.28 m along; its tyres rest 0.282 m up.
struct Car {
    TestEngine t;
    GameObject& root = t.object("Car");
    Car() {
        TestEngine::add<Rigidbody>(root).mass = 1000;
        for (auto [name, x, z] : {std::tuple{"WheelFL", -0.71f, 1.14f}, {"WheelFR", 0.71f, 1.14f},
                                  {"WheelRL", -0.71f, -1.14f}, {"WheelRR", 0.71f, -1.14f}}) {
            WheelCollider& wheel = TestEngine::add<WheelCollider>(t.object(name, {x, 0.5f, z}, &root));
            wheel.suspensionDistance = 0.3f;
            wheel.spring = 30000;
        }
    }
    /// A body drawing `model`, fitted to the wheels.
    GameObject& body(std::shared_ptr<const Model> model) {
        GameObject& o = t.object("Body", {}, &root);
        o.setActive(false);
        TestEngine::add<MeshRenderer>(o);
        ModelMesh& shape = TestEngine::add<ModelMesh>(o);
        shape.model = {"test", std::move(model)};
        shape.fitWheels = true;
        o.setActive(true);
        return o;
    }
};

/// A model whose wheel mounts (glTF's axes: its left at +x) stand `scale` times as far apart as
/// the car's tyres, raised by `lift`.
std::shared_ptr<const Model> modelWithMounts(float scale, float lift, bool mounts = true) {
    GltfText gltf;
    gltf.node("Body", gltf.mesh({GltfText::Primitive{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, -1}}));
    if (mounts)
        for (auto [name, x, z] : {std::tuple{"WheelFL", 0.71, 1.14}, {"WheelFR", -0.71, 1.14}, {"WheelRL", 0.71, -1.14},
                                  {"WheelRR", -0.71, -1.14}})
            gltf.node(name, -1, {x * scale, 0.2818 * scale + lift, z * scale});
    return std::make_shared<const Model>(GltfReader::parse(GltfText::bytes(gltf.text()), ".", "fit.gltf"));
}

TEST(ModelMeshTest, AModelOfAnotherSizeIsFittedOntoTheCarsWheels) {
    Car car;
    const Transform& placed = car.body(modelWithMounts(2, 0.5f)).transform();
    EXPECT_NEAR(placed.localScale().x, 0.5f, 1e-4f);
    EXPECT_NEAR(placed.localScale().z, 0.5f, 1e-4f);
    // The model's front left mount, placed, lands where the front left tyre rests.
    const Vec3 mount = placed.localPosition() + Vec3::scale(Vec3{-1.42f, 0.5636f + 0.5f, 2.28f}, placed.localScale());
    EXPECT_NEAR(mount.x, -0.71f, 1e-3f);
    EXPECT_NEAR(mount.y, 0.2818f, 1e-3f);
    EXPECT_NEAR(mount.z, 1.14f, 1e-3f);
}

TEST(ModelMeshTest, AModelWithoutWheelMountsStaysAsItIsAndSaysWhy) {
    Car car;
    const Transform& placed = car.body(modelWithMounts(2, 0, false)).transform();
    EXPECT_EQ(placed.localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(placed.localPosition(), (Vec3{}));
}

// The shipped NA1 was made for the NA1's own wheels: fitted, it keeps its size and place.
TEST(ModelMeshTest, TheShippedModelFitsItsCarAsMade) {
    Car car;
    const Transform& placed =
        car.body(std::make_shared<const Model>(GltfReader::read(FREERUN_CONTENT_DIR "/models/cars/NA1.glb"))).transform();
    for (float s : {placed.localScale().x, placed.localScale().y, placed.localScale().z}) EXPECT_NEAR(s, 1, 1e-3f);
    EXPECT_NEAR(placed.localPosition().magnitude(), 0, 1e-3f);
}

// A scene naming a model that cannot be read is refused, naming the scene, the object and the
// model file; so is one naming a model that is not there or a name that leaves the models folder.
TEST(ModelMeshTest, AModelThatCannotBeReadStopsTheScenesLoadNamingTheFile) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("freerun-model-scene-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "models" / "cars");
    std::ofstream(root / "models" / "cars" / "Broken.glb") << "glTF but not really";
    Project project;
    project.scenes = {"Garage"};
    TestEngine t(root.string(), project);
    t.registry.add<MeshRenderer>();
    t.registry.add<ModelMesh>();
    for (auto [model, said] : {std::pair{"cars/Broken", "models/cars/Broken.glb: the binary file"},
                               {"cars/Missing", "there is no model file"}, {"../scenes/Garage", "is not a model file's name"}}) {
        std::ofstream(root / "scenes" / "Garage.json")
            << R"({"objects": [{"name": "Car", "components": [{"type": "MeshRenderer"}, {"type": "ModelMesh", "fields": {"model": ")"
            << model << R"("}}]}]})";
        try {
            t.engine->scenes().openNow("Garage");
            ADD_FAILURE() << model << " loaded";
        } catch (const SceneError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("Garage.json"), std::string::npos) << message;
            EXPECT_NE(message.find("/Car, component ModelMesh"), std::string::npos) << message;
            EXPECT_NE(message.find(said), std::string::npos) << message;
        }
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace freerun::test
