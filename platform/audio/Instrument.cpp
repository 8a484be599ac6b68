#include "platform/audio/Instrument.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace freerun {

namespace {

/// `x` where `keep` holds, 0 elsewhere, as a bit mask: a multiply or a choice would let the
/// compiler branch, and a branch keeps a loop from being worked four samples at a time.
inline float keepIf(bool keep, float x) {
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(x) & -static_cast<std::uint32_t>(keep));
}

/// The band-limited step that smooths a waveform's jump at phase 0 over a sample either side,
/// which keeps the partials above half the sample rate from folding back as off-key whistles.
inline float polyBlep(float phase, float increment, float inverse) {
    float t = phase * inverse;
    float u = (phase - 1) * inverse;
    return keepIf(phase < increment, t + t - t * t - 1) + keepIf(phase > 1 - increment, u * u + u + u + 1);
}

/// One sample of `wave` at `phase` (0..1).
template <Instrument::Wave wave>
inline float waveAt(float phase, float increment, float inverse) {
    if constexpr (wave == Instrument::Wave::Sine) {
        // A parabola bent towards the sine: within 0.1 %, far cheaper than the library's sine.
        float z = 2 * phase - 1;
        float y = 4 * z * (1 - std::abs(z));
        return -(y + 0.225f * (y * std::abs(y) - y));
    } else if constexpr (wave == Instrument::Wave::Triangle) {
        return 4 * std::abs(phase - 0.5f) - 1;
    } else if constexpr (wave == Instrument::Wave::Saw) {
        return 2 * phase - 1 - polyBlep(phase, increment, inverse);
    } else {
        float half = phase + 0.5f - keepIf(phase >= 0.5f, 1.0f);
        return keepIf(phase < 0.5f, 2.0f) - 1 + polyBlep(phase, increment, inverse) - polyBlep(half, increment, inverse);
    }
}

/// Whole 32-bit turns of a phase advancing `increment` cycles a frame.
std::uint32_t phaseStep(float increment) { return static_cast<std::uint32_t>(std::lround(increment * 0x1p32)); }

/// The phase after `frames` frames from 0, wrapped to one cycle.
std::uint32_t phaseAfter(std::size_t frames, float increment) {
    return static_cast<std::uint32_t>(frames) * phaseStep(increment);
}

std::size_t framesOf(double seconds, int sampleRate) { return static_cast<std::size_t>(std::lround(seconds * sampleRate)); }

/// Adds `frames` samples of `wave` to `out`, the level ramping from `level` by `step` a sample.
/// The phase is a fraction of a cycle in 32 bits that wraps by itself, so each sample's phase
/// follows from the first without waiting on the one before.
template <Instrument::Wave wave>
[[gnu::always_inline]] inline void addCycles(float* out, std::size_t frames, float level, float step, std::uint32_t phase, float increment) {
    const std::uint32_t advance = phaseStep(increment);
    const float inverse = 1 / increment;
    const std::uint32_t start = phase;
    const auto count = static_cast<int>(frames);
    for (int i = 0; i < count; ++i) {
        // C++20 converts to signed modulo 2^32: a phase of −½..½, moved up to 0..1.
        auto turn = static_cast<std::int32_t>(start + advance * static_cast<std::uint32_t>(i));
        float p = static_cast<float>(turn) * 0x1p-32f + 0.5f;
        out[i] += waveAt<wave>(p, increment, inverse) * (level + step * static_cast<float>(i));
    }
}

struct Segment {
    std::size_t frames;
    float from;
    float to;
};

}  // namespace

Instrument Instrument::read(const DescriptionObject& d) {
    d.allowOnly({"wave", "attack", "decay", "sustain", "release", "detune", "cutoff"});
    Instrument in;
    std::string wave = d.choice("wave", {"sine", "triangle", "saw", "square"});
    in.wave_ = wave == "sine" ? Wave::Sine : wave == "triangle" ? Wave::Triangle : wave == "saw" ? Wave::Saw : Wave::Square;
    in.attack_ = d.number("attack", 0, 10, in.attack_);
    in.decay_ = d.number("decay", 0, 10, in.decay_);
    in.sustain_ = d.number("sustain", 0, 1, in.sustain_);
    in.release_ = d.number("release", 0, 10, in.release_);
    in.detuneCents_ = d.number("detune", 0, 100, in.detuneCents_);
    in.cutoff_ = d.number("cutoff", 20, 24000, in.cutoff_);
    return in;
}

std::size_t Instrument::end(const Note& note, int sampleRate) const {
    return note.start + note.held + std::max<std::size_t>(1, framesOf(release_, sampleRate));
}

void Instrument::addNote(float* out, std::size_t from, std::size_t to, const Note& note, int sampleRate) const {
    // The envelope as straight segments; a note let go early releases from where it got to.
    std::vector<Segment> segments;
    float level = 0;
    std::size_t left = note.held;
    auto ramp = [&](std::size_t length, float target) {
        if (length == 0) {
            if (left > 0) level = target;
            return;
        }
        std::size_t n = std::min(length, left);
        if (n == 0) return;
        float next = level + (target - level) * static_cast<float>(n) / static_cast<float>(length);
        segments.push_back({n, level, next});
        level = next;
        left -= n;
    };
    const auto sustain = static_cast<float>(sustain_);
    ramp(std::max<std::size_t>(1, framesOf(attack_, sampleRate)), 1);
    ramp(framesOf(decay_, sampleRate), sustain);
    ramp(left, sustain);
    left = std::max<std::size_t>(1, framesOf(release_, sampleRate));
    ramp(left, 0);

    const double rate = sampleRate;
    const float cycle = static_cast<float>(note.frequency / rate);
    const float detuned = static_cast<float>(note.frequency * std::exp2(detuneCents_ / 1200) / rate);
    std::size_t at = note.start;
    for (const Segment& s : segments) {
        const std::size_t segmentEnd = at + s.frames;
        const std::size_t first = std::max(at, from);
        const std::size_t last = std::min(segmentEnd, to);
        if (first < last) {
            const float step = (s.to - s.from) * note.velocity / static_cast<float>(s.frames);
            const float startLevel = s.from * note.velocity + step * static_cast<float>(first - at);
            // The phase is where the note's own cycles have got to, so a window starts in step.
            const std::size_t played = first - note.start;
            float* into = out + (first - from);
            if (detuneCents_ > 0) {
                addWave(into, last - first, startLevel * 0.5f, step * 0.5f, phaseAfter(played, cycle), cycle);
                addWave(into, last - first, startLevel * 0.5f, step * 0.5f,
                        phaseAfter(played, detuned) + (1u << 31), detuned);
            } else {
                addWave(into, last - first, startLevel, step, phaseAfter(played, cycle), cycle);
            }
        }
        at = segmentEnd;
    }
}

// Most of a track's time goes here: where the processor has AVX2 the loops work eight samples
// at a time instead of four.
__attribute__((target_clones("avx2", "default"))) void Instrument::addWave(float* out, std::size_t frames, float level, float step, std::uint32_t phase,
                         float increment) const {
    switch (wave_) {
        case Wave::Sine: addCycles<Wave::Sine>(out, frames, level, step, phase, increment); break;
        case Wave::Triangle: addCycles<Wave::Triangle>(out, frames, level, step, phase, increment); break;
        case Wave::Saw: addCycles<Wave::Saw>(out, frames, level, step, phase, increment); break;
        case Wave::Square: addCycles<Wave::Square>(out, frames, level, step, phase, increment); break;
    }
}

}  // namespace freerun
