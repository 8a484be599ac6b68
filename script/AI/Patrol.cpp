/*
 * Drives a navigation agent round a list of points: onStart fetches the agent and sends it off,
 * and onStep sends it on whenever it comes near its destination.
 */
#include "script/AI/Patrol.h"

#include "platform/nav/NavMeshAgent.h"

namespace freerun {

const FieldTable& Patrol::fields() {
    static const FieldTable table = FieldTable::of<Patrol>("Patrol", [](auto& t) {
        t.field("points", &Patrol::points)
            .state("destPoint", &Patrol::destPoint)
            .state("agent", &Patrol::agent)
            .template needs<NavMeshAgent>()
            .op("GotoNextPoint", &Patrol::GotoNextPoint);
    });
    return table;
}

void Patrol::onStart() {
    agent = getComponent<NavMeshAgent>();
    agent->autoBraking = false;
    GotoNextPoint();
}

void Patrol::GotoNextPoint() {
    // Also keeps the remainder below from dividing by zero.
    if (points.empty()) return;
    agent->setDestination(points[destPoint]->transform().position());
    // With three points destPoint runs 0, 1, 2 and back to 0.
    destPoint = (destPoint + 1) % static_cast<int>(points.size());
}

// While a path is still being computed its remaining distance is not yet the path's own.
void Patrol::onStep() {
    if (!agent->pathPending() && agent->remainingDistance() < 0.5f) GotoNextPoint();
}

}  // namespace freerun
