#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenAlOutput.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace freerun {

namespace {
// Faster than this between two frames is a jump, not a motion (m/s).
constexpr float maxSpeed = 150;
}  // namespace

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
    // Speeds come from how far things moved since the last frame; a jump (a car put at a start,
    // the camera switching views) is no speed at all.
    auto speedOf = [&](Vec3 from, Vec3 to) {
        const Vec3 moved = to - from;
        return seconds > 0 && moved.magnitude() < maxSpeed * seconds ? moved * static_cast<float>(1 / seconds) : Vec3{};
    };
    OpenAlOutput::Listener listener;
    if (const Camera* camera = Camera::main(engine_)) {
        const Transform& t = camera->transform();
        listener = {t.position(), speedOf(listenerAt_, t.position()), t.forward(), t.up()};
        listenerAt_ = t.position();
    }
    for (AudioSource* s : sounding)
        if (s->spatial) {
            const Vec3 at = s->transform().position();
            s->hear(at, speedOf(s->heardAt(), at));
        }
    output().render(sounding, engine_.mixer(), seconds, listener);
    for (AudioSource* s : sounding) s->advance(seconds);
}

}  // namespace freerun
