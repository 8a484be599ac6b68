// The sound's two costs in a frame: mixing every playing player on OpenAL Soft's loopback device,
// and the speaker panel's slider drag, where each step sets the mixer and commits two saves.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/ui/Slider.h"
#include "script/Music/AudioVolume.h"

namespace freerun {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<Engine> emptyEngine(const ComponentRegistry& registry) {
    auto engine = std::make_unique<Engine>(Project{}, registry, "");
    engine->openScene(std::make_unique<Scene>("Bench", 0));
    return engine;
}

/// A second of a sine at `hz`, 22050 samples a second, as the generated engine loops are.
AudioClipRef tone(float hz) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "tone";
    clip->samples.resize(22050);
    for (std::size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = 0.3f * std::sin(6.2831853f * hz * static_cast<float>(i) / 22050.0f);
    return clip;
}

void BM_MixSixtyFourPlayers(benchmark::State& state) {
    ComponentRegistry registry;
    auto engine = emptyEngine(registry);
    for (int i = 0; i < 64; ++i) {
        GameObject& o = engine->createObject("Player" + std::to_string(i));
        auto& source = static_cast<AudioSource&>(o.addComponent(std::make_unique<AudioSource>()));
        source.clip = tone(110.0f + 7.0f * static_cast<float>(i));
        source.loop = true;
        source.pitch = 0.8f + 0.01f * static_cast<float>(i);
        source.output = i % 2 ? "SE" : "BGM";
        source.play();
    }
    engine->frame(1.0 / 60);  // the device opens and the buffers are made
    for (auto _ : state) engine->frame(1.0 / 60);
    state.counters["players"] = 64;
}
BENCHMARK(BM_MixSixtyFourPlayers)->Unit(benchmark::kMicrosecond);

void BM_SliderDragOfAThousandSteps(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "audio-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    {
        ComponentRegistry registry;
        auto engine = emptyEngine(registry);
        engine->setStore(std::make_unique<SaveStore>(fs::path(pattern) / "save.sqlite"));
        GameObject& panel = engine->createObject("SpeakerPanel");
        auto& bgm = static_cast<Slider&>(engine->createObject("BGM").addComponent(std::make_unique<Slider>()));
        auto& se = static_cast<Slider&>(engine->createObject("SE").addComponent(std::make_unique<Slider>()));
        auto volume = std::make_unique<AudioVolume>();
        volume->audioMixer = &engine->mixer();
        volume->bgmSlider = &bgm;
        volume->seSlider = &se;
        panel.addComponent(std::move(volume));
        engine->frame(1.0 / 60);  // the sliders get their listeners
        for (auto _ : state) {
            for (int step = 1; step <= 1000; ++step) bgm.setValue(static_cast<float>(step % 500) / 500.0f + 0.001f);
        }
        if (!engine->store().persistent()) state.SkipWithError("the store fell back to memory");
    }
    fs::remove_all(pattern);
}
BENCHMARK(BM_SliderDragOfAThousandSteps)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace freerun
