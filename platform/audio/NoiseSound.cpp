/*
 * Builds a mono clip from a description by shaping white noise sample by sample. The noise is
 * low-passed, optionally stripped of its low end, mixed with an optional sine tone, and then
 * either faded exponentially or blended end to start as a loop. Levelling to the asked peak comes
 * last, since the filters, the mix and the blend all change how loud the samples are.
 */
#include "platform/audio/NoiseSound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/LowPassFilter.h"
#include "platform/audio/PeakLevel.h"
#include "platform/audio/WhiteNoise.h"

namespace freerun {

namespace {

constexpr double longestSeconds = 60;
// A loop's ends are blended over this long so it runs on into itself without a click.
constexpr double seamSeconds = 0.1;

}  // namespace

AudioClip NoiseSound::generate(const DescriptionObject& d) {
    d.allowOnly({"kind", "sampleRate", "seconds", "cutoff", "highpass", "decay", "tone", "toneLevel", "wobble", "peak"});
    const int rate = d.integer("sampleRate", 8000, 48000);
    const double seconds = d.positive("seconds", longestSeconds);
    const double cutoff = d.number("cutoff", 20, rate / 2.0, rate / 2.0);
    const double highpass = d.number("highpass", 0, cutoff, 0);
    const double decay = d.number("decay", 0, longestSeconds, 0);
    const double tone = d.number("tone", 0, rate / 2.0, 0);
    // Naming a tone without a level mixes it half and half with the noise; with no tone the
    // default leaves pure noise.
    const double toneLevel = d.number("toneLevel", 0, 1, tone > 0 ? 0.5 : 0);
    const double wobble = d.number("wobble", 0, 50, 0);
    const float peak = static_cast<float>(d.number("peak", 0.05, 1, 0.8));

    AudioClip clip;
    clip.sampleRate = rate;
    clip.channels = 1;
    // A decaying sound gets no seam, so the blend loop below never runs and never divides by zero.
    const std::size_t seam = decay > 0 ? 0 : static_cast<std::size_t>(std::lround(seamSeconds * rate));
    const std::size_t frames = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(seconds * rate)));
    // A loop is made a seam longer, and the seam's tail blended into its head.
    std::vector<float> raw(frames + seam), low(raw.size()), rumble;
    WhiteNoise white;
    for (float& s : low) s = white.next();
    // Must be copied before the next line filters `low` in place: subtracting two low-passes of
    // the same noise leaves the band between them.
    if (highpass > 0) rumble = low;
    LowPassFilter(cutoff, rate).run(low, 0, low.size());
    if (highpass > 0) LowPassFilter(highpass, rate).run(rumble, 0, rumble.size());
    double phase = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float band = low[i] - (highpass > 0 ? rumble[i] : 0.0f);
        // The tone wavers by a tenth of its pitch, as a skidding tyre's does.
        phase += tone * (1 + 0.1 * std::sin(2 * std::numbers::pi * wobble * t)) / rate;
        // Phase counts turns and is summed step by step, so the wavering pitch bends the sine
        // without jumps.
        phase -= std::floor(phase);
        const double level = decay > 0 ? std::exp(-t / decay) : 1;
        raw[i] = static_cast<float>(level * ((1 - toneLevel) * band * 3 + toneLevel * std::sin(2 * std::numbers::pi * phase)));
    }
    clip.samples.assign(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(frames));
    for (std::size_t i = 0; i < std::min(seam, frames); ++i) {
        const float into = static_cast<float>(i) / static_cast<float>(seam);
        // At 8000 Hz the seam is 800 frames: sample 0 is wholly raw[frames], which directly
        // follows the clip's last sample, and sample 400 is half of each.
        clip.samples[i] = clip.samples[i] * into + raw[frames + i] * (1 - into);
    }
    PeakLevel::normalise(clip.samples, peak);
    return clip;
}

}  // namespace freerun
