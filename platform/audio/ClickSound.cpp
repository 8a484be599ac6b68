#include "platform/audio/ClickSound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/PeakLevel.h"
#include "platform/audio/WhiteNoise.h"

namespace freerun {

namespace {

// A menu blip (the shipped ones last 45 ms).
constexpr double longestSeconds = 10;
constexpr double attackSeconds = 0.001;
// The level falls by this many nepers over the click, which is −60 dB at its end.
constexpr double fallNepers = 6.9;

}  // namespace

AudioClip ClickSound::generate(const DescriptionObject& d) {
    d.allowOnly({"kind", "sampleRate", "seconds", "frequency", "endFrequency", "wave", "noise", "peak"});
    const int rate = d.integer("sampleRate", 8000, 48000);
    const double seconds = d.positive("seconds", longestSeconds);
    const double start = d.number("frequency", 20, rate / 2.0);
    const double end = d.number("endFrequency", 20, rate / 2.0, start);
    const bool triangle = d.choice("wave", {"sine", "triangle"}, "sine") == "triangle";
    const double noise = d.number("noise", 0, 1, 0);
    const float peak = static_cast<float>(d.number("peak", 0.05, 1, 0.5));

    AudioClip clip;
    clip.sampleRate = rate;
    clip.channels = 1;
    clip.samples.resize(std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(seconds * rate))));
    WhiteNoise white;
    double phase = 0;
    const double frames = static_cast<double>(clip.samples.size());
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double into = static_cast<double>(i) / frames;
        // An even glide to the ear: the pitch moves by the same interval in every moment.
        phase += start * std::pow(end / start, into) / rate;
        phase -= std::floor(phase);
        const double wave = triangle ? 4 * std::abs(phase - 0.5) - 1 : std::sin(2 * std::numbers::pi * phase);
        const double level = std::min(1.0, t / attackSeconds) * std::exp(-fallNepers * into);
        const double tick = noise * white.next() * std::exp(-fallNepers * 4 * into);
        clip.samples[i] = static_cast<float>(level * (wave + tick));
    }
    PeakLevel::normalise(clip.samples, peak);
    return clip;
}

}  // namespace freerun
