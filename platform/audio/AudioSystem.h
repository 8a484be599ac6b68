#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"

namespace freerun {

class OpenAlOutput;
class AudioSource;
class Engine;

/// The engine's sound: once a frame (its last phase) it sounds the frame's stretch of every
/// playing source through the output, then moves their playback on by the unscaled frame time.
/// The output is OpenAL Soft's loopback device rendered on the game clock unless a sound device
/// is asked for.
class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    /// `source` is sounded from now on, for as long as it lives.
    void add(AudioSource& source);
    /// Sends the sound to the system's sound device. Without one, the game runs silent and the
    /// log says so once. Returns whether a device opened.
    bool useDevice();
    /// Writes everything the loopback device renders from now on to a WAV file at `path`.
    void recordTo(const std::string& path);

    void present() override;
    /// The output, made as the loopback device on first use.
    OpenAlOutput& output();

private:

    Engine& engine_;
    std::vector<Ref<AudioSource>> sources_;
    std::unique_ptr<OpenAlOutput> output_;
    Vec3 listenerAt_{};
};

}  // namespace freerun
