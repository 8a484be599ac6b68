#pragma once

#include <vector>

#include "platform/core/Vec3.h"

namespace freerun {

class Engine;

/// Where the traffic is now: every active car of the authored traffic (cart cars, waypoint
/// drivers, patrols), for the map and for keeping a reset car clear of them.
std::vector<Vec3> trafficPositions(const Engine& engine);

}  // namespace freerun
