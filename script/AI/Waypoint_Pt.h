#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace freerun {

class NavMeshAgent;

/// Sends the navigation agent on its object round its waypoints for ever, in order; a waypoint
/// counts as reached once the remaining distance is down to the agent's stopping distance.
class Waypoint_Pt final : public Behaviour<Waypoint_Pt> {
public:
    static const FieldTable& fields();

protected:
    void onStart() override;
    void onFrame() override;

private:
    /// Requests a path to the world position of the waypoint at currentWaypointIndex.
    void requestCurrent();

    // 巡回する地点の配列: the points to patrol, in order.
    std::vector<Ref<GameObject>> waypoints;
    Ref<NavMeshAgent> navMeshAgent;
    // The agent's current destination, unlike Patrol's one-ahead index.
    int currentWaypointIndex = 0;
};

}  // namespace freerun
