#pragma once

#include <cstdint>
#include <random>

namespace freerun {

/// The game's one source of chance, seeded so that a run can be repeated.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void seed(std::uint64_t seed) { engine_.seed(seed); }
    /// A uniform integer in [min, max); `min` when the range is empty.
    int range(int min, int max) {
        if (max <= min) return min;
        std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
        return static_cast<int>(min + static_cast<std::int64_t>(engine_() % span));
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace freerun
