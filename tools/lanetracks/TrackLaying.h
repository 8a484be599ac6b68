#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/world/LaneRoute.h"
#include "tools/lanetracks/RouteSampler.h"

namespace freerun::lanetracks {

/// A way along the lanes for traffic to ride, from a place on a lane: round and round if the lane
/// comes back to where it began by going on alone (a ring), else on for `open` metres.
struct LaidTrack {
    LaneRoute route;
    /// The length of one lap of a ring, none for an open way.
    std::optional<float> lap;
    /// The points a smooth track through them follows, the first at the place.
    std::vector<RouteSampler::Point> points;

    float length() const;

    static LaidTrack lay(const LaneGraph& graph, LaneId lane, float distance, float open, const RouteSampler::Spacing& spacing);
};

/// The pitch and yaw (degrees) of something facing along `pose`, as the game's Euler angles.
Vec3 eulerAlong(const LanePose& pose);

}  // namespace freerun::lanetracks
