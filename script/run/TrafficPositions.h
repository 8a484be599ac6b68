#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"

namespace freerun {

class Component;
class Engine;
class TrafficFlow;

/// Where the traffic is now, for the map and for keeping a reset car clear of it: every active
/// car of the authored traffic (cart cars, waypoint drivers, patrols) and every car of the
/// traffic flow. Which components those are is looked for again once a second of play, as the
/// scene changes slowly; where they are is read at each call.
class TrafficPositions {
public:
    std::vector<Vec3> of(Engine& engine);

private:
    double lookedAt_ = -1;
    std::vector<Ref<Component>> drivers_;
    std::vector<Ref<TrafficFlow>> flows_;
};

}  // namespace freerun
