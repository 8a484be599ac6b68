#pragma once

#include "platform/core/Behaviour.h"
#include "platform/world/RoadNetwork.h"

namespace freerun {

class LaneGraph;

/// The lanes of a road network file and nothing more: no pieces, colliders or renderers, for
/// what only looks at the network (a map of it). The file is read and built as a RoadNetwork's
/// is, on the thread that decodes the field, and shared with every network of the same file.
class LaneNetwork final : public Behaviour<LaneNetwork> {
public:
    static const FieldTable& fields();

    RoadFile roads;

    /// The network's lanes in world space, for an OpenDRIVE network; null otherwise.
    const LaneGraph* laneGraph() const;
};

}  // namespace freerun
