#include "script/AI/Waypoint_Pt.h"

#include "platform/nav/NavMeshAgent.h"

namespace freerun {

const FieldTable& Waypoint_Pt::fields() {
    static const FieldTable table = FieldTable::of<Waypoint_Pt>("Waypoint_Pt", [](auto& t) {
        t.field("waypoints", &Waypoint_Pt::waypoints)
            .state("navMeshAgent", &Waypoint_Pt::navMeshAgent)
            .state("currentWaypointIndex", &Waypoint_Pt::currentWaypointIndex)
            .template needs<NavMeshAgent>();
    });
    return table;
}

// An empty list leaves the agent where it stands; the patrol has nowhere to go.
void Waypoint_Pt::onStart() {
    navMeshAgent = getComponent<NavMeshAgent>();
    if (waypoints.empty()) {
        engine().log().write("Waypoint_Pt: " + gameObject().path() + ": no waypoints; the agent is not sent anywhere");
        return;
    }
    requestCurrent();
}

// The test does not wait for a pending path: the agent reports the straight-line distance to a
// new destination until its path is ready, which keeps a distant waypoint from counting as reached.
void Waypoint_Pt::onFrame() {
    if (waypoints.empty()) return;
    if (navMeshAgent->remainingDistance() <= navMeshAgent->stoppingDistance) {
        currentWaypointIndex = (currentWaypointIndex + 1) % static_cast<int>(waypoints.size());
        requestCurrent();
    }
}

void Waypoint_Pt::requestCurrent() {
    navMeshAgent->requestPath(waypoints[currentWaypointIndex]->transform().position());
}

}  // namespace freerun
