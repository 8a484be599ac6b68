#include "platform/audio/MusicScore.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/ContentLimits.h"

namespace freerun {

namespace {

constexpr double longestTrackSeconds = limits::longestSoundSeconds;
// Each part, bar, step and note is work for the synthesiser; the shipped tracks have 8 parts,
// 8 bars of progression, 16 steps a bar, 33 melody notes and none shorter than half a beat.
constexpr std::size_t mostParts = 32;
constexpr std::size_t mostBars = 1000;
constexpr std::size_t mostSteps = 64;
constexpr std::size_t mostMelodyNotes = 10'000;
constexpr double shortestBeats = 1.0 / 16;
// The longest drum hit rings this long (s).
constexpr double drumHitSeconds = 0.35;
// What the synthesiser may be asked to do, in frames played (by each oscillator) and filtered,
// and what setting up a note costs besides: the busiest shipped track comes to 66 million, about a
// tenth of a second; this much takes under half a second, and under a second in the sanitizer
// builds. A ten-minute track fits if it is sparser than the shipped ones.
constexpr double mostWork = 100e6;
constexpr double noteOverhead = 4000;

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

/// The chord sounding `intoBar` (0..1) of the way through `bar`.
const PitchNames::Chord& chordAt(const std::vector<std::vector<PitchNames::Chord>>& progression, int bar,
                                 double intoBar) {
    const auto& chords = progression[static_cast<std::size_t>(bar) % progression.size()];
    auto index = static_cast<std::size_t>(intoBar * static_cast<double>(chords.size()));
    return chords[std::min(index, chords.size() - 1)];
}

/// The lowest note of pitch class `pc` at or above `floor`.
int noteFrom(int floor, int pc) { return floor + ((pc - floor) % 12 + 12) % 12; }

}  // namespace

MusicScore MusicScore::read(const DescriptionObject& d) {
    d.allowOnly({"kind", "sampleRate", "tempo", "beatsPerBar", "bars", "progression", "parts", "peak"});
    MusicScore score;
    score.sampleRate = d.integer("sampleRate", 8000, 48000);
    double tempo = d.number("tempo", 20, 400);
    Timing timing{60.0 / tempo * score.sampleRate, d.integer("beatsPerBar", 1, 16, 4), d.integer("bars", 1, 10000)};
    double seconds = timing.bars * timing.beatsPerBar * 60.0 / tempo;
    if (seconds > longestTrackSeconds) {
        std::ostringstream problem;
        problem << "make the track " << seconds << " s long, over the longest " << longestTrackSeconds << " s";
        d.fail("bars", problem.str());
    }
    score.frames = static_cast<std::size_t>(std::lround(seconds * score.sampleRate));
    score.peak = static_cast<float>(d.number("peak", 0.05, 1, score.peak));
    std::vector<Bar> progression = readProgression(d);
    const auto& parts = d.array("parts");
    if (parts.size() > mostParts)
        d.fail("parts", "lists " + std::to_string(parts.size()) + " parts, more than the " + std::to_string(mostParts) +
                            " a track may have");
    // Every frame of every note is played, and every frame of the track filtered and mixed for
    // each part: what the synthesiser has to do, whatever mix of length, rate, parts and notes.
    // It is counted part by part, so that an impossible score stops at its first part too many.
    double work = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        score.parts.push_back(readPart(d.object("parts", i), timing, progression));
        const Part& part = score.parts.back();
        work += static_cast<double>(score.frames);
        for (const Note& n : part.notes)
            work += noteOverhead +
                    (part.instrument ? static_cast<double>((part.instrument->end(n, score.sampleRate) - n.start) *
                                                           static_cast<std::size_t>(part.instrument->oscillators()))
                                     : drumHitSeconds * score.sampleRate);
        if (work > mostWork) {
            std::ostringstream problem;
            problem << "would take over " << std::lround(mostWork / 1e6) << " million frames of playing and mixing "
                    << "by parts[" << i << "], more than a track may cost (fewer bars, parts, steps or notes, shorter "
                    << "releases or a lower sample rate)";
            d.fail("parts", problem.str());
        }
    }
    return score;
}

std::vector<MusicScore::Bar> MusicScore::readProgression(const DescriptionObject& d) {
    std::vector<Bar> progression;
    const auto& entries = d.array("progression");
    if (entries.size() > mostBars)
        d.fail("progression", "lists " + std::to_string(entries.size()) + " bars, more than the " +
                                  std::to_string(mostBars) + " a progression may have");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::string key = "progression[" + std::to_string(i) + "]";
        if (!entries[i].isString()) d.fail(key, "must be a string of chords, not " + entries[i].describe());
        Bar bar;
        for (const std::string& name : words(entries[i].asString())) {
            auto chord = PitchNames::chord(name);
            if (!chord)
                d.fail(key, "\"" + name + "\" is not a chord: a root A..G with # or b, then one of " +
                                PitchNames::chordQualities() + ", then /BASS if the bass is not the root");
            bar.push_back(*chord);
        }
        if (bar.empty()) d.fail(key, "names no chord");
        progression.push_back(std::move(bar));
    }
    return progression;
}

MusicScore::Part MusicScore::readPart(const DescriptionObject& d, const Timing& timing,
                                      const std::vector<Bar>& progression) {
    std::string play = d.choice("play", {"bass", "chords", "arpeggio", "melody", "drums"});
    if (play == "drums") d.allowOnly({"play", "gain", "fromBar", "toBar", "hit", "rhythm"});
    else if (play == "melody") d.allowOnly({"play", "gain", "fromBar", "toBar", "instrument", "notes"});
    else d.allowOnly({"play", "gain", "fromBar", "toBar", "instrument", "octave", "rhythm"});

    Part part;
    part.gain = static_cast<float>(d.number("gain", 0, 1, part.gain));
    int fromBar = d.integer("fromBar", 1, timing.bars, 1);
    int toBar = d.integer("toBar", fromBar, timing.bars, timing.bars);
    if (play == "drums") {
        std::string hit = d.choice("hit", {"kick", "snare", "hat"});
        part.drum = hit == "kick" ? DrumHit::Kind::Kick : hit == "snare" ? DrumHit::Kind::Snare : DrumHit::Kind::Hat;
    } else {
        part.instrument = Instrument::read(d.object("instrument"));
    }
    if (play == "melody") {
        readMelody(d, fromBar, toBar, timing, part);
    } else {
        int octave = d.integer("octave", 0, 8, play == "bass" ? 2 : 4);
        readRhythm(d, play, octave, fromBar, toBar, timing, progression, part);
    }
    return part;
}

void MusicScore::readRhythm(const DescriptionObject& d, const std::string& play, int octave, int fromBar, int toBar,
                            const Timing& timing, const std::vector<Bar>& progression, Part& part) {
    // One bar's pattern, or a list of them taken in turn.
    const Value& rhythm = d.value("rhythm");
    const std::string shape = "must be a bar's pattern of X (accent), x (hit), - (hold) and . (rest), or a list of them";
    std::vector<std::string> patterns;
    if (rhythm.isString()) {
        patterns.push_back(rhythm.asString());
    } else if (rhythm.isArray() && !rhythm.asArray().empty()) {
        if (rhythm.asArray().size() > mostBars)
            d.fail("rhythm", "lists " + std::to_string(rhythm.asArray().size()) + " bars, more than the " +
                                 std::to_string(mostBars) + " a rhythm may have");
        for (const Value& p : rhythm.asArray()) {
            if (!p.isString()) d.fail("rhythm", shape + ", not a list holding " + p.describe());
            patterns.push_back(p.asString());
        }
    } else {
        d.fail("rhythm", shape + ", not " + rhythm.describe());
    }
    const bool drums = play == "drums";
    for (const std::string& p : patterns) {
        if (p.size() > mostSteps)
            d.fail("rhythm", "has a bar of " + std::to_string(p.size()) + " steps, more than the " +
                                 std::to_string(mostSteps) + " a bar may have");
        if (p.empty() || p.find_first_not_of(drums ? "Xx." : "Xx-.") != std::string::npos)
            d.fail("rhythm", drums ? "\"" + p + "\" must be a bar's pattern of X (accent), x (hit) and . (rest)"
                                   : "\"" + p + "\" " + shape);
    }

    const double barFrames = timing.beatsPerBar * timing.beatFrames;
    auto frameAt = [](double f) { return static_cast<std::size_t>(std::lround(f)); };
    const int base = 12 * (octave + 1);
    std::size_t sounding = part.notes.size();
    const PitchNames::Chord* lastChord = nullptr;
    std::size_t arpeggioStep = 0;
    for (int bar = fromBar - 1; bar < toBar; ++bar) {
        const std::string& pattern = patterns[static_cast<std::size_t>(bar - (fromBar - 1)) % patterns.size()];
        const double steps = static_cast<double>(pattern.size());
        for (std::size_t s = 0; s < pattern.size(); ++s) {
            const char c = pattern[s];
            std::size_t start = frameAt(bar * barFrames + static_cast<double>(s) * barFrames / steps);
            std::size_t end = frameAt(bar * barFrames + static_cast<double>(s + 1) * barFrames / steps);
            if (c == '-') {
                for (std::size_t n = sounding; n < part.notes.size(); ++n) part.notes[n].held = end - part.notes[n].start;
                continue;
            }
            sounding = part.notes.size();
            if (c == '.') continue;
            const float velocity = c == 'X' ? 1.0f : 0.7f;
            if (drums) {
                part.notes.push_back({start, 0, 0, velocity});
                continue;
            }
            const PitchNames::Chord& chord = chordAt(progression, bar, static_cast<double>(s) / steps);
            std::vector<int> pitches;
            if (play == "bass") {
                // Bass notes stay within the octave above E, as on a bass guitar's bottom string.
                pitches.push_back(noteFrom(base + 4, chord.bass));
            } else if (play == "chords") {
                // Each tone nearest the middle of the octave, so changes move by small steps.
                for (int interval : chord.intervals) pitches.push_back(noteFrom(base + 1, (chord.root + interval) % 12));
            } else {
                if (&chord != lastChord) arpeggioStep = 0;
                pitches.push_back(base + chord.root + chord.intervals[arpeggioStep++ % chord.intervals.size()]);
            }
            lastChord = &chord;
            for (int pitch : pitches) part.notes.push_back({start, end - start, PitchNames::frequency(pitch), velocity});
        }
    }
}

void MusicScore::readMelody(const DescriptionObject& d, int fromBar, int toBar, const Timing& timing, Part& part) {
    struct Written {
        std::optional<int> pitch;
        double beats;
    };
    std::vector<Written> melody;
    for (const std::string& token : words(d.text("notes"))) {
        auto colon = token.find(':');
        std::string name = token.substr(0, colon);
        std::optional<int> pitch = PitchNames::note(name);
        double beats = 0;
        if (colon != std::string::npos) {
            std::istringstream in(token.substr(colon + 1));
            in >> beats;
            if (!in || !in.eof()) beats = 0;
        }
        if ((!pitch && name != "r") || beats < shortestBeats || beats > 64)
            d.fail("notes", "\"" + token + "\" must be NOTE:BEATS, a note such as A4, F#3 or Bb5 (r for a rest) "
                            "held for 1/16..64 beats");
        melody.push_back({pitch, beats});
        if (melody.size() > mostMelodyNotes)
            d.fail("notes", "writes more than " + std::to_string(mostMelodyNotes) + " notes");
    }
    if (melody.empty()) d.fail("notes", "names no note");

    // The melody starts again whenever it runs out, until its last bar ends.
    double beat = (fromBar - 1) * timing.beatsPerBar;
    const double lastBeat = toBar * timing.beatsPerBar;
    auto frameAt = [&timing](double beats) { return static_cast<std::size_t>(std::lround(beats * timing.beatFrames)); };
    for (std::size_t i = 0; beat < lastBeat; i = (i + 1) % melody.size()) {
        const Written& w = melody[i];
        double end = std::min(beat + w.beats, lastBeat);
        if (w.pitch)
            part.notes.push_back({frameAt(beat), frameAt(end) - frameAt(beat), PitchNames::frequency(*w.pitch), 1.0f});
        beat = end;
    }
}

}  // namespace freerun
