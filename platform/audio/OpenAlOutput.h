#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Vec3.h"

namespace freerun {

class AudioMixer;
class AudioSource;
class Log;

/// The game's sound through OpenAL Soft: each voice of a source is an OpenAL source on a buffer
/// of its clip, with the player's volume times its group's gain, its pitch and its position.
/// Headless it is OpenAL Soft's loopback device, rendered by render() on the game's clock, so a
/// run sounds the same on any machine and can be written to a WAV file.
class OpenAlOutput {
public:
    /// Who hears the placed sounds: where, moving how fast, facing which way, in the world's axes.
    struct Listener {
        Vec3 position, velocity;
        Vec3 forward{0, 0, 1}, up{0, 1, 0};
    };

    /// The loopback device: 44100 Hz stereo, 32-bit float.
    static std::unique_ptr<OpenAlOutput> loopback(Log& log);
    /// The system's default sound device; where there is none, an output that sounds nothing,
    /// and the log says so once.
    static std::unique_ptr<OpenAlOutput> device(Log& log);
    ~OpenAlOutput();

    bool hasDevice() const;
    /// Sounds `seconds` of the `sources`' voices as they stand now. On the loopback device this
    /// renders that many sample frames (the fractions carried to the next call).
    void render(const std::vector<AudioSource*>& sources, const AudioMixer& mixer, double seconds,
                const Listener& listener);
    /// The same with the listener at the world's origin, facing forward.
    void render(const std::vector<AudioSource*>& sources, const AudioMixer& mixer, double seconds);
    /// Loopback only: every sample frame rendered from now on goes to a WAV file at `path`.
    void recordTo(const std::string& path);
    /// Loopback only: the sample frames the last render() made, interleaved left, right.
    const std::vector<float>& lastRendered() const;

private:
    struct Device;
    explicit OpenAlOutput(std::unique_ptr<Device> device);
    std::unique_ptr<Device> device_;
};

}  // namespace freerun
