#pragma once

#include <string>
#include <vector>

#include "platform/physics/PreparedBoxes.h"
#include "platform/world/OpenDriveRoad.h"

namespace freerun {

/// The guard rails and barriers a file places as objects beside a road, as rows of boxes standing
/// on the road's surface where the file says (the checker tells whether one crosses a lane).
class ObjectBarriers {
public:
    /// The longest box along a rail.
    static constexpr double maxSegment = 4;
    static constexpr double defaultHeight = 0.8;
    static constexpr double defaultWidth = 0.3;

    struct Segment {
        /// The road's s at its middle.
        double s = 0;
        OrientedBox box;
        std::string object;
    };

    static std::vector<Segment> lay(const OpenDriveRoad& road);
};

}  // namespace freerun
