#pragma once

#include <vector>

#include "platform/world/LaneRoute.h"

namespace freerun::lanetracks {

/// Points along a lane route for a smooth curve through them to follow the lanes: on the centre
/// lines, close enough that a curve through them keeps to the lane in bends, and none in the
/// stretch where the route moves across to another lane, so that the curve eases over.
class RouteSampler {
public:
    struct Spacing {
        /// Metres between points on a straight.
        float longest = 40;
        /// The most the heading may turn from one point to the next, degrees, and the most the
        /// grade may change (where a sag or crest is tight, points come closer).
        float turn = 5;
        float pitch = 1;
        /// Metres along the new lane before the first point after a move across.
        float change = 150;
    };

    /// A point and how far along the route it lies.
    struct Point {
        LanePose pose;
        float metres = 0;
    };

    /// Points from `from` metres along `route` up to (not beyond) `to`; the route must be laid
    /// out that far.
    static std::vector<Point> sample(const LaneRoute& route, float from, float to, const Spacing& spacing);
};

}  // namespace freerun::lanetracks
