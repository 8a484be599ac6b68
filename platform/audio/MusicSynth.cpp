#include "platform/audio/MusicSynth.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/LowPassLanes.h"
#include "platform/audio/PeakLevel.h"

namespace freerun {

namespace {

// Long enough to hide the cut of anything still ringing when the track ends.
constexpr double endFadeSeconds = 0.05;
// Small enough that a block of every part stays in the cache while it is filtered and mixed.
constexpr std::size_t blockFrames = 2048;

/// A pitched part as it is played block by block.
struct Voice {
    const MusicScore::Part* part;
    /// The first of its notes that may still sound.
    std::size_t firstNote = 0;
};

}  // namespace

AudioClip MusicSynth::render(const MusicScore& score) {
    AudioClip clip;
    clip.sampleRate = score.sampleRate;
    clip.channels = 1;
    clip.samples.assign(score.frames, 0.0f);
    const int rate = score.sampleRate;

    // Drums go straight into the mix; pitched parts go through their low-pass, eight side by side.
    std::vector<Voice> voices;
    for (const MusicScore::Part& p : score.parts) {
        if (p.instrument) {
            voices.push_back({&p});
            continue;
        }
        DrumHit drum(p.drum, rate);
        for (const MusicScore::Note& n : p.notes) drum.add(clip.samples, n.start, p.gain * n.velocity);
    }
    std::vector<LowPassLanes> lanes((voices.size() + LowPassLanes::count - 1) / LowPassLanes::count);
    for (std::size_t v = 0; v < voices.size(); ++v) {
        const MusicScore::Part& p = *voices[v].part;
        lanes[v / LowPassLanes::count].set(v % LowPassLanes::count, p.instrument->cutoff(), rate, p.gain);
    }

    std::vector<float> played(blockFrames);
    std::vector<float> interleaved(blockFrames * LowPassLanes::count);
    for (std::size_t from = 0; from < score.frames; from += blockFrames) {
        const std::size_t to = std::min(score.frames, from + blockFrames);
        for (std::size_t group = 0; group < lanes.size(); ++group) {
            std::fill(interleaved.begin(), interleaved.end(), 0.0f);
            for (std::size_t lane = 0; lane < LowPassLanes::count; ++lane) {
                const std::size_t v = group * LowPassLanes::count + lane;
                if (v >= voices.size()) break;
                Voice& voice = voices[v];
                const Instrument& instrument = *voice.part->instrument;
                const auto& notes = voice.part->notes;
                while (voice.firstNote < notes.size() && instrument.end(notes[voice.firstNote], rate) <= from)
                    ++voice.firstNote;
                std::fill(played.begin(), played.end(), 0.0f);
                for (std::size_t n = voice.firstNote; n < notes.size() && notes[n].start < to; ++n)
                    if (instrument.end(notes[n], rate) > from) instrument.addNote(played.data(), from, to, notes[n], rate);
                for (std::size_t i = 0; i < to - from; ++i) interleaved[i * LowPassLanes::count + lane] = played[i];
            }
            lanes[group].mix(clip.samples.data() + from, interleaved.data(), to - from);
        }
    }

    auto fade = std::min(clip.samples.size(), static_cast<std::size_t>(endFadeSeconds * rate));
    for (std::size_t i = 0; i < fade; ++i)
        clip.samples[clip.samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    PeakLevel::normalise(clip.samples, score.peak);
    return clip;
}

}  // namespace freerun
