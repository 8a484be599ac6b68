#include "platform/audio/LowPassLanes.h"

#include <cstring>

namespace freerun {

void LowPassLanes::set(std::size_t lane, double cutoff, int sampleRate, float gain) {
    LowPassFilter::Coefficients c = LowPassFilter::design(cutoff, sampleRate);
    const std::size_t g = lane / 4;
    const auto l = static_cast<int>(lane % 4);
    b0_[g][l] = c.b0;
    b1_[g][l] = c.b1;
    a1_[g][l] = c.a1;
    a2_[g][l] = c.a2;
    gain_[g][l] = gain;
}

void LowPassLanes::mix(float* out, const float* in, std::size_t frames) {
    // The state in locals: written to members inside the loop, it would go through memory (out
    // might overlap them) and every sample would wait on the store.
    Four x1[groups], x2[groups], y1[groups], y2[groups];
    std::memcpy(x1, x1_, sizeof x1);
    std::memcpy(x2, x2_, sizeof x2);
    std::memcpy(y1, y1_, sizeof y1);
    std::memcpy(y2, y2_, sizeof y2);
    for (std::size_t i = 0; i < frames; ++i) {
        Four mixed{};
        for (std::size_t g = 0; g < groups; ++g) {
            Four x;
            std::memcpy(&x, in + i * count + g * 4, sizeof x);
            // The last output comes in last: only that step waits on the sample before.
            Four known = b0_[g] * (x + x2[g]) + b1_[g] * x1[g] - a2_[g] * y2[g];
            Four y = known - a1_[g] * y1[g];
            x2[g] = x1[g];
            x1[g] = x;
            y2[g] = y1[g];
            y1[g] = y;
            mixed += gain_[g] * y;
        }
        out[i] += mixed[0] + mixed[1] + mixed[2] + mixed[3];
    }
    std::memcpy(x1_, x1, sizeof x1);
    std::memcpy(x2_, x2, sizeof x2);
    std::memcpy(y1_, y1, sizeof y1);
    std::memcpy(y2_, y2, sizeof y2);
}

}  // namespace freerun
