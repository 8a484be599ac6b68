// One frame of the loop with 10,000 idle behaviours on as many objects.
#include <benchmark/benchmark.h>

#include "platform/core/Behaviour.h"
#include "platform/scenes/ComponentRegistry.h"

namespace freerun {
namespace {

// Overrides both hooks with bodies that do no work, so what is timed is the engine's cost of
// reaching each behaviour. ClobberMemory is a compiler barrier, which keeps the bodies from being
// optimised to nothing.
class Idle final : public Behaviour<Idle> {
public:
    static const FieldTable& fields() {
        static const FieldTable table = FieldTable::of<Idle>("Idle", [](auto&) {});
        return table;
    }

protected:
    void onStep() override { benchmark::ClobberMemory(); }
    void onFrame() override { benchmark::ClobberMemory(); }
};

void BM_FrameWithIdleBehaviours(benchmark::State& state) {
    ComponentRegistry registry;
    Engine engine(Project{}, registry, "");
    engine.openScene(std::make_unique<Scene>("Bench", 0));
    for (int i = 0; i < state.range(0); ++i)
        engine.createObject("Idle" + std::to_string(i)).addComponent(std::make_unique<Idle>());
    engine.frame(1.0 / 60);  // the start hooks
    for (auto _ : state) engine.frame(1.0 / 60);
    // Counts behaviours rather than frames: with 10,000 of them, a frame of 100 µs reads as 100
    // million items a second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace freerun
