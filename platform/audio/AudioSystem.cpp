#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenAlOutput.h"
#include "platform/core/Engine.h"

namespace freerun {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::add(AudioSource& source) { sources_.emplace_back(&source); }

OpenAlOutput& AudioSystem::output() {
    if (!output_) output_ = OpenAlOutput::loopback(engine_.log());
    return *output_;
}

bool AudioSystem::useDevice() {
    output_ = OpenAlOutput::device(engine_.log());
    return output_->hasDevice();
}

void AudioSystem::recordTo(const std::string& path) { output().recordTo(path); }

// The stretch heard in this frame starts where the voices stand; their positions then move on by
// the same stretch, so the game's idea of what plays and what was heard never part.
void AudioSystem::present() {
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    std::vector<AudioSource*> sounding;
    for (auto& s : sources_)
        if (!s->voices().empty()) sounding.push_back(s.get());  // paused ones too, to stay paused
    double seconds = engine_.time().unscaledDeltaTime();
    output().render(sounding, engine_.mixer(), seconds);
    for (AudioSource* s : sounding) s->advance(seconds);
}

}  // namespace freerun
