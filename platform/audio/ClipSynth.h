#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Value.h"

namespace freerun {

/// The sounds the game makes itself, from a short description instead of a recording: engine
/// loops of harmonic tones, music from a score, clicks for the menus.
///
/// A description is a JSON object whose "kind" says which; every kind needs "sampleRate" (a whole
/// number, 8000..48000). Keys not listed are refused; optional keys show their default.
///
/// "engine", a seamless loop: "seconds" (above 0, up to 60; rounded to whole cycles),
/// "fundamental" (Hz, 10 up to half the rate; moved by at most half a frame's worth so that a
/// whole number of its cycles fits), "harmonics" (levels 0..1 of the fundamental and each multiple
/// of it, at most 64, at least one above 0), "noise" (0..1, default 0: a puff of low-passed noise
/// on each firing, relative to the tone), "roughness" (0..1, default 0: how much each firing's strength
/// varies), "peak" (0.05..1, default 0.8: the loudest sample).
///
/// "music", a mono track: "tempo" (beats a minute, 20..400), "beatsPerBar" (1..16, default 4),
/// "bars" (the track lasts bars × beatsPerBar beats, at most 600 s), "progression" (a list of at
/// most 1000 bars, each a string of chords sharing that bar evenly, such as "Am" or "C G7"; repeated to fill
/// the track; a chord is a root A..G with # or b, a quality "", m, 7, maj7, m7, 6, m6, sus2, sus4,
/// 7sus4, add9, m9, maj9, dim, m7b5 or aug, and /BASS for another bass note), "peak" (default
/// 0.9) and "parts", a list of at most 32 objects with "play" and:
///   - all: "gain" (0..1, default 0.5), "fromBar" and "toBar" (1-based, inclusive; default all);
///   - "bass" (the chord's bass note from E of "octave", default 2), "chords" (every chord tone
///     near the middle of "octave", default 4) and "arpeggio" (the chord's tones in turn, from
///     its root in "octave", default 4): "rhythm" and "instrument";
///   - "melody": "notes" (a string of at most 10,000 NOTE:BEATS such as "E5:1.5 D5:0.5 r:2", r a
///     rest, 1/16..64 beats; played from "fromBar" and started again whenever it runs out) and
///     "instrument";
///   - "drums": "hit" ("kick", "snare" or "hat") and "rhythm".
/// A "rhythm" is one bar's pattern, or a list of at most 1000 taken bar by bar, each character an
/// even step of the bar (64 at most): X an accented note, x a note, - holds the note before, . a rest (drums take
/// no -). An "instrument" is "wave" ("sine", "triangle", "saw", "square"), "attack", "decay",
/// "release" (seconds, 0..10; defaults 0.01, 0.1, 0.1), "sustain" (0..1, default 0.8), "detune"
/// (cents 0..100 for a second oscillator beside the first, default 0) and "cutoff" (Hz of the
/// part's low-pass, 20..24000, default 8000).
///
/// "click", a menu blip: "seconds" (up to 10), "frequency" (Hz) and "endFrequency" (Hz, default the same) it
/// glides to, "wave" ("sine" or "triangle", default sine), "noise" (0..1, default 0: a tick at
/// its start), "peak" (default 0.5).
///
/// "noise", the road's sounds: "seconds" (up to 60), "cutoff" (Hz of its low-pass, default half
/// the rate) and "highpass" (Hz taken off below, default 0), "tone" (Hz of a sine wavering by a
/// tenth at "wobble" Hz, default none) at "toneLevel" (0..1 of the mix, default 0.5 with a tone),
/// "decay" (seconds for the level to fall to 1/e: a knock; default 0, a seamless loop), "peak"
/// (default 0.8).
class ClipSynth {
public:
    /// The sound described by the JSON file at `path`. Throws ClipError naming the file and the
    /// problem.
    static AudioClip generateFile(const std::string& path);
    /// The sound `description` describes; `where` heads any ClipError.
    static AudioClip generate(const Value& description, const std::string& where);
};

}  // namespace freerun
