// One frame of traffic: carts riding a 2 km ring, each drawn by a box, seen by one camera from
// the middle of the ring, so boxes keep coming into and going out of view.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "platform/cart/Cart.h"
#include "platform/cart/CartTrack.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenes/ComponentRegistry.h"

namespace freerun {
namespace {

void BM_FrameWithCarts(benchmark::State& state) {
    ComponentRegistry registry;
    Engine engine(Project{}, registry, "");
    engine.openScene(std::make_unique<Scene>("Bench", 0));

    constexpr float circumference = 2000;
    constexpr int waypoints = 32;
    // 2000 / (2 * pi) gives a radius of about 318 m.
    const float radius = circumference / (2 * std::numbers::pi_v<float>);
    std::vector<Vec3> ring;
    for (int i = 0; i < waypoints; ++i) {
        // Waypoints lie 11.25 degrees apart, starting on +z: number 8 is at 90 degrees, on +x.
        float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / waypoints;
        ring.push_back({radius * std::sin(a), 0, radius * std::cos(a)});
    }
    auto& track = static_cast<CartTrack&>(engine.createObject("Track").addComponent(std::make_unique<CartTrack>()));
    track.setWaypoints(ring, true);

    auto box = std::make_shared<Mesh>();
    // The three bits of the corner number choose the side on x, y and z: corner 5 (binary 101) is
    // at 0.9, 0, 2.2. The box stands on y = 0.
    for (int corner = 0; corner < 8; ++corner)
        box->positions.push_back({corner & 1 ? 0.9f : -0.9f, corner & 2 ? 1.4f : 0.0f, corner & 4 ? 2.2f : -2.2f});

    const auto cars = static_cast<int>(state.range(0));
    for (int i = 0; i < cars; ++i) {
        GameObject& car = engine.createObject("Car" + std::to_string(i));
        auto renderer = std::make_unique<MeshRenderer>();
        renderer->setMesh(box);
        car.addComponent(std::move(renderer));
        auto cart = std::make_unique<Cart>();
        cart->track = &track;
        cart->speed = 20;
        // Spread evenly over the length the track itself reports: about 31 m apart with 64 carts
        // and 8 m with 256.
        cart->position = track.length() * static_cast<float>(i) / static_cast<float>(cars);
        car.addComponent(std::move(cart));
    }
    GameObject& eye = engine.createObject("Camera");
    eye.transform().setPosition({0, 2, 0});
    eye.addComponent(std::make_unique<Camera>());

    // Run outside the timed loop, so the work of the first frame is not measured.
    engine.frame(1.0 / 60);  // the start hooks
    for (auto _ : state) engine.frame(1.0 / 60);
    // One cart in one frame counts as an item, so the rates for 64 and 256 carts can be compared
    // directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithCarts)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace freerun
