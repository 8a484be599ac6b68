#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace freerun {

/// A two-pole low-pass (Butterworth) over a stream of samples: takes the fizz off raw waveforms
/// and noise.
class LowPassFilter {
public:
    /// The filter's weights on the input and on its own last outputs.
    struct Coefficients {
        float b0 = 1, b1 = 0, a1 = 0, a2 = 0;
    };

    /// The weights passing what lies under `cutoff` Hz at `sampleRate`; a cutoff near or above
    /// half the rate is held just under it.
    static Coefficients design(double cutoff, int sampleRate) {
        double w = 2 * std::numbers::pi * std::min(cutoff, 0.45 * sampleRate) / sampleRate;
        double alpha = std::sin(w) / std::numbers::sqrt2;
        double a0 = 1 + alpha;
        auto b0 = static_cast<float>((1 - std::cos(w)) / 2 / a0);
        return {b0, 2 * b0, static_cast<float>(-2 * std::cos(w) / a0), static_cast<float>((1 - alpha) / a0)};
    }

    LowPassFilter(double cutoff, int sampleRate) : c_(design(cutoff, sampleRate)) {}

    /// Filters `samples[from, to)` in place, going on from the samples it filtered last.
    void run(std::vector<float>& samples, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            float x = samples[i];
            float y = c_.b0 * (x + x2_) + c_.b1 * x1_ - c_.a1 * y1_ - c_.a2 * y2_;
            x2_ = x1_;
            x1_ = x;
            y2_ = y1_;
            y1_ = y;
            samples[i] = y;
        }
    }

private:
    Coefficients c_;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace freerun
