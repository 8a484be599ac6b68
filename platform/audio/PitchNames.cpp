/*
 * Parses written note and chord names into MIDI numbers and semitone intervals, and turns note
 * numbers into frequencies. Both parsers start with pitchClass(), which reads the letter and
 * accidental and reports how much it used; the rest must then match in full as an octave or a
 * known quality. A name that does not fit gives nullopt rather than an exception.
 */
#include "platform/audio/PitchNames.h"

#include <cctype>
#include <cmath>
#include <utility>

namespace freerun {

namespace {

// Matched by exact text, so the order does not matter; the empty name is the plain major triad.
// Intervals may pass the octave: the 14 in "add9" is the second, 2, raised by 12.
const std::pair<const char*, std::vector<int>> qualities[] = {
    {"", {0, 4, 7}},          {"m", {0, 3, 7}},         {"7", {0, 4, 7, 10}},    {"maj7", {0, 4, 7, 11}},
    {"m7", {0, 3, 7, 10}},    {"6", {0, 4, 7, 9}},      {"m6", {0, 3, 7, 9}},    {"sus2", {0, 2, 7}},
    {"sus4", {0, 5, 7}},      {"7sus4", {0, 5, 7, 10}}, {"add9", {0, 4, 7, 14}}, {"m9", {0, 3, 7, 10, 14}},
    {"maj9", {0, 4, 7, 11, 14}}, {"dim", {0, 3, 6}},    {"m7b5", {0, 3, 6, 10}}, {"aug", {0, 4, 8}},
};

/// The pitch class of the letter and accidental at the start of `name`, and how many characters
/// they take.
std::optional<std::pair<int, std::size_t>> pitchClass(const std::string& name) {
    static const int letters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int pc = letters[name[0] - 'A'];
    std::size_t used = 1;
    if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) {
        pc += name[1] == '#' ? 1 : -1;
        used = 2;
    }
    // Adding 12 before the remainder keeps Cb from going negative: 0 - 1 + 12 gives 11, while B#
    // gives 24 % 12 = 0.
    return std::pair{(pc + 12) % 12, used};
}

}  // namespace

std::optional<int> PitchNames::note(const std::string& name) {
    auto pc = pitchClass(name);
    if (!pc) return std::nullopt;
    std::string octave = name.substr(pc->second);
    bool negative = octave.size() == 2 && octave[0] == '-';
    if (octave.size() != (negative ? 2u : 1u) || !std::isdigit(static_cast<unsigned char>(octave.back())))
        return std::nullopt;
    int n = (negative ? -1 : octave.back() - '0');
    // Written names keep their octave across the accidental: Cb4 is B3, B#3 is C4.
    int letterPc = pitchClass(name.substr(0, 1))->first;
    int shift = pc->second == 2 ? (name[1] == '#' ? 1 : -1) : 0;
    // Uses the letter's own pitch class, not the wrapped one, so Cb4 is 5 * 12 + 0 - 1 = 59 and
    // B#3 is 4 * 12 + 11 + 1 = 60.
    return (n + 1) * 12 + letterPc + shift;
}

std::optional<PitchNames::Chord> PitchNames::chord(const std::string& name) {
    auto pc = pitchClass(name);
    if (!pc) return std::nullopt;
    std::string rest = name.substr(pc->second);
    Chord chord{pc->first, pc->first, {}};
    if (auto slash = rest.find('/'); slash != std::string::npos) {
        auto bass = pitchClass(rest.substr(slash + 1));
        // The bass must use up everything after the slash, so "G7/B" passes and "G7/Bm" is no
        // chord.
        if (!bass || bass->second != rest.size() - slash - 1) return std::nullopt;
        chord.bass = bass->first;
        rest.resize(slash);
    }
    for (const auto& [quality, intervals] : qualities) {
        if (rest == quality) {
            chord.intervals = intervals;
            return chord;
        }
    }
    return std::nullopt;
}

double PitchNames::frequency(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }

std::string PitchNames::chordQualities() {
    std::string list;
    for (const auto& q : qualities) list += std::string(list.empty() ? "" : " ") + (*q.first ? q.first : "(major)");
    return list;
}

}  // namespace freerun
