#pragma once

#include "platform/world/LaneGraph.h"
#include "tools/lanetracks/SceneTree.h"

namespace freerun::lanetracks {

/// The authored traffic of the touch-control run on the network's lanes. Each group of eight
/// cars (named as the course start it belongs to) rides the lanes beside that start, one track a
/// lane, up to two lanes, the player's own lane kept clear: its cars start 150 m ahead of the start,
/// 40 m apart in turn across the lanes, the median's lane faster. Its spawn volume stands on the
/// start's lane 30 m ahead; a volume that any collider sets off stands a kilometre on, past where a
/// player overtakes the group, and brings it back on behind them. The extra traffic car's
/// template rides the lane it is copied onto.
class TrafficLayout {
public:
    /// Rewrites the tracks under /Traffic/Tracks, the cars of every group under /Traffic, the
    /// volumes that switch them on in `scene`, and the track of `trafficCar` (a template).
    static void lay(const LaneGraph& graph, Json& scene, Json& trafficCar);
};

}  // namespace freerun::lanetracks
