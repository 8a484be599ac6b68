#pragma once

#include <vector>

#include "platform/world/LaneGraph.h"

namespace freerun::lanetracks {

/// A place on the network that a layout starts from: the lane under it that runs its way, and the
/// lanes across its carriageway there, from the median out.
struct LanePlace {
    struct Across {
        LaneId lane = 0;
        float distance = 0;
    };

    /// The lanes across, the median's first; lanes still opening or closing are left out.
    std::vector<Across> across;
    /// Which of them lies under the place.
    std::size_t index = 0;

    const Across& here() const { return across[index]; }

    /// The place at `point`, heading `yawDegrees`; throws std::runtime_error if no lane running
    /// within 30 degrees of that way lies under it.
    static LanePlace at(const LaneGraph& graph, Vec3 point, float yawDegrees);
};

}  // namespace freerun::lanetracks
