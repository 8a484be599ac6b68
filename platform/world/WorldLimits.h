#pragma once

#include <cstddef>

namespace freerun {

/// How big a road network the world takes: a file beyond these is refused in either read mode.
struct WorldLimits {
    /// Metres across, east–west or north–south.
    static constexpr double maxExtent = 100000;
    static constexpr std::size_t maxRoads = 100000;
    /// Lane edges times the stations they are sampled at.
    static constexpr std::size_t maxPoints = 10000000;
};

}  // namespace freerun
