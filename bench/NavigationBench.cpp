// One frame of 32 agents walking between random points of a 200 m × 200 m floor with eight
// blocks on it; and building that floor's navigation mesh.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scenes/ComponentRegistry.h"

namespace freerun {
namespace {

constexpr float floorSize = 200;
constexpr int agentCount = 32;

struct Field {
    // Declared before the engine, which is constructed with it, so it is also destroyed after the
    // engine.
    ComponentRegistry registry;
    Engine engine{Project{}, registry, ""};
    GameObject* ground = nullptr;

    Field() {
        engine.openScene(std::make_unique<Scene>("Bench", 0));
        ground = &engine.createObject("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        addBox(*ground, {floorSize, 1, floorSize});
        for (int i = 0; i < 8; ++i) {
            auto block = std::make_unique<GameObject>(engine, "Block");
            // Positions are relative to the ground's centre at y = -0.5, so a block's centre is at
            // y = 2 and its 4 m height stands on the floor's top at y = 0. The blocks step 20 m in
            // x from -70 to 70, alternating between z = -30 and z = 30.
            block->transform().setLocalPosition({-70.0f + 20 * i, 2.5f, i % 2 ? 30.0f : -30.0f});
            addBox(ground->addChild(std::move(block)), {10, 4, 30});
        }
    }
    static void addBox(GameObject& o, Vec3 size) {
        auto box = std::make_unique<BoxCollider>();
        // Set before the component joins the object, so whatever runs on joining sees the final
        // size.
        box->size = size;
        o.addComponent(std::move(box));
    }
    // Kept out of the constructor so that the build can be timed apart from setting up the
    // colliders.
    void addSurface() { ground->addComponent(std::make_unique<NavMeshSurface>()); }
};

Vec3 randomPoint(Random& random) {
    // Stays 5 m inside the edge: 200 / 2 - 5 gives whole-metre coordinates within 95 of the
    // centre.
    const int half = static_cast<int>(floorSize / 2) - 5;
    return {static_cast<float>(random.range(-half, half)), 0, static_cast<float>(random.range(-half, half))};
}

void BM_NavigationFrameWith32Agents(benchmark::State& state) {
    Field field;
    field.addSurface();
    Random& random = field.engine.random();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < agentCount; ++i) {
        auto agent = std::make_unique<NavMeshAgent>();
        GameObject& o = field.engine.createObject("Walker" + std::to_string(i));
        o.transform().setPosition(randomPoint(random));
        // The object owns the agent; the list only borrows it while the field lives.
        agents.push_back(&static_cast<NavMeshAgent&>(o.addComponent(std::move(agent))));
    }
    field.engine.frame(1.0 / 60);
    for (NavMeshAgent* a : agents) a->setDestination(randomPoint(random));
    for (auto _ : state) {
        field.engine.frame(1.0 / 60);
        // Agents within half a metre of their goal get a new one, so path requests are part of the
        // timed work.
        for (NavMeshAgent* a : agents)
            if (!a->pathPending() && a->remainingDistance() < 0.5f) a->setDestination(randomPoint(random));
    }
    // Counts agent-frames: 1000 iterations are 32,000 items.
    state.SetItemsProcessed(state.iterations() * agentCount);
}
BENCHMARK(BM_NavigationFrameWith32Agents)->Unit(benchmark::kMicrosecond);

void BM_BuildNavigationMeshOf200mFloor(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // On the heap, so that it can be destroyed below while the timer is paused.
        auto field = std::make_unique<Field>();
        state.ResumeTiming();
        field->addSurface();
        state.PauseTiming();
        field.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildNavigationMeshOf200mFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace freerun
