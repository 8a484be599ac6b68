// The marquee's two costs: a steady frame of 100 scrolling labels, which must measure no text at
// all, and laying out a 200-character text that must be abbreviated, which should lay out only a
// few candidate strings beside the full text's own width.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "script/Menu/Text_scroll.h"

namespace freerun {
namespace {

template <class C>
C& add(GameObject& o) {
    return static_cast<C&>(o.addComponent(std::make_unique<C>()));
}

GameObject& child(GameObject& parent, const std::string& name) {
    return parent.addChild(std::make_unique<GameObject>(parent.engine(), name));
}

/// About 200 characters of course names, with `variant` at the front so that texts differ.
std::string courseText(int variant) {
    std::string text = std::to_string(variant) + " ";
    for (const char* name : {"Shutoko C1 inner loop", "Wangan line eastbound", "Yokohane to Daikoku",
                             "Bayshore route at night", "Ginza tunnels", "Hakozaki junction",
                             "Tatsumi parking area", "Shibaura ramp", "Haneda airport exit"})
        text += std::string(name) + ", ";
    return text.substr(0, 200);
}

/// A 200 × 40 panel with a mask stretched over it and a 20 px label with a marquee inside.
Text_scroll& marquee(Engine& engine, int index, const std::string& text) {
    GameObject& panel = engine.createObject("Panel" + std::to_string(index));
    add<RectTransform>(panel).setSizeDelta({200, 40});
    GameObject& maskObject = child(panel, "Mask");
    auto& mask = add<RectTransform>(maskObject);
    mask.setAnchorMin({0, 0});
    mask.setAnchorMax({1, 1});
    mask.setSizeDelta({0, 0});
    add<RectMask>(maskObject);
    GameObject& labelObject = child(maskObject, "Label");
    labelObject.setActive(false);
    add<RectTransform>(labelObject);
    auto& label = add<Text>(labelObject);
    label.fontSize = 20;
    label.setText(text);
    auto& scroll = add<Text_scroll>(labelObject);
    scroll.textArea = &label;
    scroll.maskArea = &mask;
    labelObject.setActive(true);
    return scroll;
}

// Scrolling at the slowest speed allowed, the labels stay in their scroll for half an hour of
// frames, so every timed frame is a steady one.
void BM_SteadyFrameWith100Marquees(benchmark::State& state) {
    ComponentRegistry registry;
    Engine engine(Project{}, registry, "");
    engine.openScene(std::make_unique<Scene>("Bench", 0));
    for (int i = 0; i < 100; ++i) {
        Text_scroll& scroll = marquee(engine, i, courseText(i));
        scroll.scrollSpeed = 1;
        scroll.scrollStartWaitTime = 0;
    }
    for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60);  // into the scroll
    long long before = Text::measureCount();
    for (auto _ : state) engine.frame(1.0 / 60);
    state.counters["measuresPerFrame"] =
        static_cast<double>(Text::measureCount() - before) / static_cast<double>(state.iterations());
    long long scrolling = 0;
    for (Text_scroll* scroll : engine.findAll<Text_scroll>())
        scrolling += scroll->State() == Text_scroll::ScrollState::Scroll;
    state.counters["stillScrolling"] = static_cast<double>(scrolling);
}
BENCHMARK(BM_SteadyFrameWith100Marquees)->Unit(benchmark::kMicrosecond);

void BM_AbbreviateA200CharacterText(benchmark::State& state) {
    ComponentRegistry registry;
    Engine engine(Project{}, registry, "");
    engine.openScene(std::make_unique<Scene>("Bench", 0));
    Text_scroll& scroll = marquee(engine, 0, "Lap 1");
    const std::string texts[2] = {courseText(1), courseText(2)};
    long long before = Text::measureCount();
    int next = 0;
    for (auto _ : state) {
        scroll.SetText(texts[next]);
        next ^= 1;
    }
    double perLayout = static_cast<double>(Text::measureCount() - before) / static_cast<double>(state.iterations());
    state.counters["measuresPerLayout"] = perLayout;
    // One of them is the full text's preferred width; the rest are abbreviation candidates.
    state.counters["candidatesPerLayout"] = perLayout - 1;
}
BENCHMARK(BM_AbbreviateA200CharacterText)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace freerun
