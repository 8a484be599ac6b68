#pragma once

#include <optional>
#include <string>
#include <vector>

namespace freerun {

/// Notes and chords as musicians write them, as MIDI note numbers (A4 = 69 = 440 Hz).
class PitchNames {
public:
    /// The note "C4", "F#3" or "Bb5" (octave −1..9), or nothing if the name is not one.
    static std::optional<int> note(const std::string& name);
    /// The pitch class 0..11 (C = 0) the chord "Am7", "F#", "Bbmaj7", "Dsus4" or "G7/B" is built on,
    /// and its tones as semitones above it; nothing if the name is not a chord.
    struct Chord {
        int root = 0;
        /// The pitch class under a slash ("G7/B" plays B in the bass); the root otherwise.
        int bass = 0;
        std::vector<int> intervals;
    };
    static std::optional<Chord> chord(const std::string& name);
    /// The frequency of MIDI note `note`, in Hz.
    static double frequency(double note);
    /// The chord qualities chord() knows, for error messages.
    static std::string chordQualities();
};

}  // namespace freerun
