#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/audio/DescriptionObject.h"
#include "platform/audio/DrumHit.h"
#include "platform/audio/Instrument.h"
#include "platform/audio/PitchNames.h"

namespace freerun {

/// A track as notes in time, read from its score: the tempo and bars, one chord progression the
/// bass, chord and arpeggio parts follow, written melodies and drum rhythms.
class MusicScore {
public:
    /// Drum notes use only the start and velocity.
    using Note = Instrument::Note;
    struct Part {
        /// The voice of a pitched part; drum parts have none.
        std::optional<Instrument> instrument;
        DrumHit::Kind drum = DrumHit::Kind::Kick;
        float gain = 0.5f;
        std::vector<Note> notes;
    };

    /// The score `description` gives; throws ClipError naming the key at fault.
    static MusicScore read(const DescriptionObject& description);

    int sampleRate = 22050;
    /// The track's length in sample frames: its bars at its tempo.
    std::size_t frames = 0;
    /// The loudest sample of the finished track.
    float peak = 0.9f;
    std::vector<Part> parts;

private:
    /// How the score divides time.
    struct Timing {
        double beatFrames;
        int beatsPerBar;
        int bars;
    };
    /// One entry of the progression: the chords sharing a bar.
    using Bar = std::vector<PitchNames::Chord>;

    static std::vector<Bar> readProgression(const DescriptionObject& d);
    static Part readPart(const DescriptionObject& d, const Timing& timing, const std::vector<Bar>& progression);
    static void readRhythm(const DescriptionObject& d, const std::string& play, int octave, int fromBar, int toBar,
                           const Timing& timing, const std::vector<Bar>& progression, Part& part);
    static void readMelody(const DescriptionObject& d, int fromBar, int toBar, const Timing& timing, Part& part);
};

}  // namespace freerun
