#pragma once

#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/world/LaneGraph.h"

namespace freerun {

class OpenDriveMap;
class RoadNetwork;

/// Puts its object (a car, with its rigid body) at the start of a network it was not placed on by
/// hand: on the first driving lane of the network's longest road, facing its direction of travel,
/// `lift` metres above the deck so that it settles onto its springs, at a standstill.
class LaneStart final : public Behaviour<LaneStart> {
public:
    static const FieldTable& fields();

    Ref<RoadNetwork> network;
    float lift = 0.6f;

    /// Where the start lies on `map`: the start of the first lane, in section order and, within a
    /// section, lanes running along the road before those running against it, each side from the
    /// centre out, that has the type "driving" on the longest road that has one (the first in the
    /// file of equally long ones). None for a network without a driving lane.
    static std::optional<LanePose> startOf(const OpenDriveMap& map);

protected:
    void onStart() override;
};

}  // namespace freerun
