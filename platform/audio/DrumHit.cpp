/*
 * Renders one drum sound into sound_ when constructed, and add() then mixes that stored sound into
 * a buffer, scaled by velocity. Hits sum with what is already there, so they may overlap, and
 * nothing here limits the total.
 */
#include "platform/audio/DrumHit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/WhiteNoise.h"

namespace freerun {

DrumHit::DrumHit(Kind kind, int sampleRate) {
    const double rate = sampleRate;
    // The decays below fit these lengths: at the end the kick's sine is down to about 4 %,
    // exp(-0.35 * 9).
    const double seconds = kind == Kind::Kick ? 0.35 : kind == Kind::Snare ? 0.2 : 0.06;
    sound_.resize(static_cast<std::size_t>(seconds * rate));
    WhiteNoise noise;
    float lastWhite = 0;
    double phase = 0;
    for (std::size_t i = 0; i < sound_.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        float white = noise.next();
        double sample = 0;
        switch (kind) {
            case Kind::Kick: {
                // A sine falling from a thump to a boom, with a breath of noise for the beater.
                double frequency = 45 + 110 * std::exp(-t * 30);
                // Summed frame by frame because the frequency keeps changing, from 155 Hz at the
                // start to about 50 Hz after 0.1 s.
                phase += 2 * std::numbers::pi * frequency / rate;
                sample = std::sin(phase) * std::exp(-t * 9) + 0.15 * white * std::exp(-t * 250);
                break;
            }
            case Kind::Snare:
                phase += 2 * std::numbers::pi * 185 / rate;
                sample = 0.45 * std::sin(phase) * std::exp(-t * 35) + 0.6 * white * std::exp(-t * 22);
                break;
            case Kind::Hat:
                // The difference of successive noise samples keeps only the hiss at the top.
                sample = 0.5 * (white - lastWhite) * std::exp(-t * 70);
                break;
        }
        lastWhite = white;
        sound_[i] = static_cast<float>(sample);
    }
}

void DrumHit::add(std::vector<float>& out, std::size_t start, float velocity) const {
    // Without this return the unsigned subtraction below would wrap for a start past the end.
    if (start >= out.size()) return;
    std::size_t frames = std::min(out.size() - start, sound_.size());
    for (std::size_t i = 0; i < frames; ++i) out[start + i] += velocity * sound_[i];
}

}  // namespace freerun
