#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/audio/DescriptionObject.h"

namespace freerun {

/// A simple synthesiser voice for one part of a track: one waveform (two, slightly apart, when
/// detuned) shaped by an attack-decay-sustain-release envelope. The part's low-pass is applied
/// to the whole part once its notes are in.
class Instrument {
public:
    enum class Wave { Sine, Triangle, Saw, Square };

    /// The instrument `description` gives: "wave", "attack", "decay", "sustain", "release",
    /// "detune", "cutoff".
    static Instrument read(const DescriptionObject& description);

    /// One note as the score places it, in sample frames.
    struct Note {
        std::size_t start = 0;
        /// How long it is held before it is let go; it rings on for the release after.
        std::size_t held = 0;
        double frequency = 0;
        float velocity = 1;
    };

    /// The frame after the last one `note` sounds in.
    std::size_t end(const Note& note, int sampleRate) const;
    /// Adds what `note` plays in the frames [from, to) to `out[0, to − from)`.
    void addNote(float* out, std::size_t from, std::size_t to, const Note& note, int sampleRate) const;

    /// The part's low-pass cutoff in Hz.
    double cutoff() const { return cutoff_; }
    /// How many oscillators play each note: two when detuned.
    int oscillators() const { return detuneCents_ > 0 ? 2 : 1; }

private:
    // Cloned for AVX2 where the processor has it; clang wants that said where it is first declared.
    __attribute__((target_clones("avx2", "default"))) void addWave(float* out, std::size_t frames, float level,
                                                                   float step, std::uint32_t phase,
                                                                   float increment) const;

    Wave wave_ = Wave::Sine;
    double attack_ = 0.01;
    double decay_ = 0.1;
    double sustain_ = 0.8;
    double release_ = 0.1;
    double detuneCents_ = 0;
    double cutoff_ = 8000;
};

}  // namespace freerun
