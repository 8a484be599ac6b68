#include "platform/audio/EngineTone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/LowPassFilter.h"
#include "platform/audio/PeakLevel.h"
#include "platform/audio/WhiteNoise.h"

namespace freerun {

namespace {

// An engine is a short loop of a few harmonics (the shipped ones: 2 s, 14 harmonics); every
// harmonic costs a pass over the whole loop.
constexpr double longestSeconds = 60;
constexpr std::size_t mostHarmonics = 64;
// Frames times harmonics: the shipped engines take under a million, and this stays under a
// second in the sanitizer builds.
constexpr double mostWork = 20e6;

}  // namespace

AudioClip EngineTone::generate(const DescriptionObject& d) {
    d.allowOnly({"kind", "sampleRate", "seconds", "fundamental", "harmonics", "noise", "roughness", "peak"});
    const int rate = d.integer("sampleRate", 8000, 48000);
    const double seconds = d.positive("seconds", longestSeconds);
    const double fundamental = d.number("fundamental", 10, rate / 2.0);
    std::vector<double> harmonics;
    const auto& written = d.array("harmonics");
    if (written.size() > mostHarmonics)
        d.fail("harmonics", "lists " + std::to_string(written.size()) + " levels, more than the " +
                                std::to_string(mostHarmonics) + " an engine may have");
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (!written[i].isNumber() || written[i].asNumber() < 0 || written[i].asNumber() > 1)
            d.fail("harmonics[" + std::to_string(i) + "]", "must be a level in 0..1");
        harmonics.push_back(written[i].asNumber());
    }
    if (std::none_of(harmonics.begin(), harmonics.end(), [](double h) { return h > 0; }))
        d.fail("harmonics", "must have at least one level above 0");
    const double noise = d.number("noise", 0, 1, 0);
    const double roughness = d.number("roughness", 0, 1, 0);
    const float peak = static_cast<float>(d.number("peak", 0.05, 1, 0.8));

    // A whole number of cycles in a whole number of frames; the fundamental moves by less than
    // half a frame's worth to fit.
    const long long cycles = std::max(1LL, std::llround(seconds * fundamental));
    const long long frames = std::max(1LL, std::llround(static_cast<double>(cycles) * rate / fundamental));
    const auto n = static_cast<std::size_t>(frames);
    std::size_t playing = 0;
    for (std::size_t h = 0; h < harmonics.size(); ++h)
        if (harmonics[h] > 0 && static_cast<double>(h + 1) * fundamental < rate / 2.0) ++playing;
    const double work = static_cast<double>(frames) * static_cast<double>(playing + 1);
    if (work > mostWork)
        d.fail("seconds", "with " + std::to_string(playing) + " harmonics sounding would take " +
                              std::to_string(std::lround(work / 1e6)) + " million frames of work, more than the " +
                              std::to_string(std::lround(mostWork / 1e6)) + " million an engine may cost");

    std::vector<double> sine(n);
    for (std::size_t i = 0; i < n; ++i) sine[i] = std::sin(2 * std::numbers::pi * static_cast<double>(i) / frames);

    std::vector<float> tone(n, 0.0f);
    for (std::size_t h = 0; h < harmonics.size(); ++h) {
        const long long multiple = static_cast<long long>(h) + 1;
        if (harmonics[h] <= 0 || multiple * fundamental >= rate / 2.0) continue;
        // Exact phases: the harmonic turns multiple × cycles times over the clip.
        const long long turn = (multiple * cycles) % frames;
        long long at = 0;
        for (std::size_t i = 0; i < n; ++i) {
            tone[i] += static_cast<float>(harmonics[h] * sine[static_cast<std::size_t>(at)]);
            at += turn;
            if (at >= frames) at -= frames;
        }
    }

    WhiteNoise white;
    std::vector<float> breath(n);
    for (float& b : breath) b = white.next();
    // The filter goes once round a copy first, so that it takes up the noise where the loop
    // ends and the filtered noise runs on across the seam.
    LowPassFilter filter(std::min(fundamental * 10, 0.4 * rate), rate);
    std::vector<float> windUp = breath;
    filter.run(windUp, 0, n);
    filter.run(breath, 0, n);

    double toneEnergy = 0;
    double breathEnergy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        toneEnergy += tone[i] * tone[i];
        breathEnergy += breath[i] * breath[i];
    }
    const double breathScale = breathEnergy > 0 ? noise * std::sqrt(toneEnergy / breathEnergy) : 0;

    // Each firing a little stronger or weaker than the last, eased from one to the next and
    // back round to the first.
    std::vector<double> strength(static_cast<std::size_t>(cycles));
    for (double& s : strength) s = 1 + roughness * white.next();

    AudioClip clip;
    clip.sampleRate = rate;
    clip.channels = 1;
    clip.samples.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double cycle = static_cast<double>(i) * static_cast<double>(cycles) / static_cast<double>(frames);
        const auto c = static_cast<std::size_t>(cycle);
        const double into = cycle - static_cast<double>(c);
        const double ease = 0.5 - 0.5 * std::cos(std::numbers::pi * into);
        const double gain = strength[c] + (strength[(c + 1) % strength.size()] - strength[c]) * ease;
        // The breath comes in a puff at each firing.
        const double puff = 0.5 + 0.5 * std::cos(2 * std::numbers::pi * into);
        clip.samples[i] = static_cast<float>(gain * (tone[i] + breathScale * puff * puff * 2 * breath[i]));
    }
    PeakLevel::normalise(clip.samples, peak);
    return clip;
}

}  // namespace freerun
