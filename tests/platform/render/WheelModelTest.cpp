#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "platform/render/Interpolation.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WheelModel.h"
#include "tests/support/CarFixture.h"

namespace freerun::test {
namespace {

constexpr float degreesPerRadian = 180.0f / std::numbers::pi_v<float>;

/// The fixture's car with a wheel model on a child of each of its wheel colliders.
struct ModelledCar : CarFixture {
    std::array<WheelModel*, 4> models{};

    explicit ModelledCar(float yaw = 0) : CarFixture(1200, yaw) {
        for (std::size_t i = 0; i < 4; ++i) {
            GameObject& o = world.object("Tyre", {}, &wheels[i]->gameObject());
            TestEngine::add<MeshRenderer>(o);
            models[i] = &TestEngine::add<WheelModel>(o);
        }
    }
    Transform& tyre(std::size_t i) const { return models[i]->transform(); }
};

/// Degrees from `from` forward to `to`, in −180..180.
float turnBetween(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

TEST(WheelModels, HangDownTheSpringAsFarAsItIsExtended) {
    ModelledCar car;
    car.settle();
    for (std::size_t i = 0; i < 4; ++i) {
        const WheelCollider& w = *car.wheels[i];
        const Vec3 mount = w.transform().position(), centre = car.tyre(i).position();
        ASSERT_GT(w.compression(), 0.02f);
        EXPECT_NEAR(centre.y - w.radius, 0, 0.01f) << "wheel " << i << " stands on the ground";
        EXPECT_NEAR(mount.y - centre.y, w.suspensionDistance - w.compression(), 1e-4f);
        EXPECT_NEAR(centre.x, mount.x, 1e-4f);
        EXPECT_NEAR(centre.z, mount.z, 1e-4f);
    }
    // Lifted clear of the ground, the springs hang free and the wheels drop the whole travel.
    car.car->transform().setPosition({0, 5, 0});
    car.steps(1);
    for (std::size_t i = 0; i < 4; ++i) {
        const WheelCollider& w = *car.wheels[i];
        EXPECT_FALSE(w.isGrounded());
        EXPECT_NEAR(w.transform().position().y - car.tyre(i).position().y, w.suspensionDistance, 1e-4f);
    }
}

struct SteerCase {
    float carYaw, steer;
};

class WheelModelSteering : public ::testing::TestWithParam<SteerCase> {};

// Rolling turns the tyre about its axle only, so the axle alone shows where the wheel faces.
TEST_P(WheelModelSteering, TheAxleTurnsWithTheSteerAngle) {
    ModelledCar car(GetParam().carYaw);
    car.settle(0.5f);
    car.frontLeft().steerAngle = GetParam().steer;
    car.steps(1);
    const float heading = (GetParam().carYaw + GetParam().steer) / degreesPerRadian;
    const Vec3 axle = car.tyre(0).right();
    EXPECT_NEAR(axle.x, std::cos(heading), 1e-3f);
    EXPECT_NEAR(axle.y, 0, 1e-3f);
    EXPECT_NEAR(axle.z, -std::sin(heading), 1e-3f);
    const Vec3 carAxle = car.car->transform().right();
    EXPECT_NEAR(Vec3::dot(car.tyre(2).right(), carAxle), 1, 1e-4f) << "an unsteered wheel keeps the car's axle";
}

INSTANTIATE_TEST_SUITE_P(Angles, WheelModelSteering,
                         ::testing::Values(SteerCase{0, 0}, SteerCase{0, 25}, SteerCase{0, -30}, SteerCase{90, 20}));

struct RollCase {
    const char* what;
    float speed;  // along the car's heading
    int frames;
};

class WheelModelRolling : public ::testing::TestWithParam<RollCase> {};

TEST_P(WheelModelRolling, TurnsByTheDistanceOverTheRadius) {
    ModelledCar car;
    car.settle(0.5f);
    const float startRoll = car.models[0]->rollAngle();
    // The tyre turns with the car as it is drawn, between its last two physics poses.
    auto drawnZ = [&] {
        return Interpolation::poseOf(car.car->transform(), car.world.engine->time().stepShare()).position.z;
    };
    const float startZ = drawnZ();
    car.body->setVelocity({0, 0, GetParam().speed});
    car.steps(GetParam().frames);
    const float travelled = drawnZ() - startZ;
    const float roll = car.models[0]->rollAngle();
    EXPECT_GE(roll, 0) << GetParam().what;
    EXPECT_LT(roll, 360) << GetParam().what;
    const float expected = std::fmod(travelled / car.wheels[0]->radius * degreesPerRadian, 360.0f);
    EXPECT_NEAR(turnBetween(expected, turnBetween(startRoll, roll)), 0, 0.5f) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Ways, WheelModelRolling, ::testing::Values(
    RollCase{"forward", 4, 5},
    RollCase{"backward", -4, 5},
    RollCase{"far, round many times", 20, 150}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(WheelModels, RollingForwardBringsTheFrontOfTheTyreDown) {
    ModelledCar car;
    car.settle(0.5f);
    const Vec3 before = car.tyre(0).forward();
    car.body->setVelocity({0, 0, 2});
    car.steps(2);
    const Vec3 after = car.tyre(0).forward();
    EXPECT_LT(after.y, before.y - 0.05f);
    EXPECT_GT(after.z, 0);
}

// Renderers cull the faces seen from behind, so every triangle must turn its front, as the mesh's
// winding rule has it, the way its normals face: out of the wheel.
TEST(WheelModels, MeshIsATyreOfTheColliderRadiusFacingOutwards) {
    ModelledCar car;
    WheelModel& model = *car.models[0];
    const Mesh& mesh = *model.getComponent<MeshRenderer>()->mesh();
    ASSERT_GT(mesh.indices.size(), 0u);
    const float radius = car.wheels[0]->radius;
    float widest = 0, furthest = 0;
    for (Vec3 p : mesh.positions) {
        widest = std::max(widest, std::abs(p.x));
        furthest = std::max(furthest, std::hypot(p.y, p.z));
    }
    EXPECT_NEAR(widest * 2, model.width, 1e-5f);
    EXPECT_NEAR(furthest, radius, 1e-5f);
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                   c = mesh.positions[mesh.indices[i + 2]];
        const Vec3 front = Vec3::cross(b - a, c - a);
        EXPECT_GT(Vec3::dot(front, mesh.normals[mesh.indices[i]]), 0) << "triangle " << i / 3;
        EXPECT_GT(Vec3::dot(front, (a + b + c) * (1.0f / 3)), 0) << "triangle " << i / 3 << " faces into the wheel";
    }
    bool hub = false;
    for (const Color& c : mesh.colors) hub = hub || c == model.hubColor;
    EXPECT_TRUE(hub);
}

}  // namespace
}  // namespace freerun::test
