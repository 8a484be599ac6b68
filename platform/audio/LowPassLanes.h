#pragma once

#include <cstddef>

#include "platform/audio/LowPassFilter.h"

namespace freerun {

/// Eight low-passes run side by side, one part of a track in each lane, mixed as they come out.
/// Each filter waits on its own last output; eight at once, in two groups of four in the
/// processor's vector registers, fill those waits.
class LowPassLanes {
public:
    static constexpr std::size_t count = 8;

    /// Sets lane `lane` to pass what lies under `cutoff` Hz; a lane never set passes silence on.
    void set(std::size_t lane, double cutoff, int sampleRate, float gain);

    /// Adds each lane's filtered input, at its gain, to `out[0, frames)`; `in` holds the lanes'
    /// samples interleaved, frame by frame. The filters go on from the samples they filtered last.
    void mix(float* out, const float* in, std::size_t frames);

private:
    // GCC's vector extension: four floats worked as one.
    using Four = float __attribute__((vector_size(16)));
    static constexpr std::size_t groups = count / 4;

    Four b0_[groups]{}, b1_[groups]{}, a1_[groups]{}, a2_[groups]{}, gain_[groups]{};
    Four x1_[groups]{}, x2_[groups]{}, y1_[groups]{}, y2_[groups]{};
};

}  // namespace freerun
