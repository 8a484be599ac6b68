#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace freerun {

/// Brings generated samples to a chosen loudest level, which also keeps them within −1..1.
class PeakLevel {
public:
    /// Scales `samples` so the loudest is `peak` (0..1); silence stays silence.
    static void normalise(std::vector<float>& samples, float peak) {
        float loudest = 0;
        for (float s : samples) loudest = std::max(loudest, std::abs(s));
        if (loudest <= 0) return;
        const float scale = peak / loudest;
        for (float& s : samples) s = std::clamp(s * scale, -1.0f, 1.0f);
    }
};

}  // namespace freerun
