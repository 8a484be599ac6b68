/*
 * Ties an agent to its engine's NavigationSystem: enabling adds it, disabling removes it, and path
 * requests and frame hooks are passed on. The steering itself is not done here.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/core/ContentLimits.h"
#include "platform/nav/NavigationSystem.h"

namespace freerun {

// Built on the first call, then shared by all agents. Radius and height have a lower bound above
// zero.
const FieldTable& NavMeshAgent::fields() {
    static const FieldTable table = FieldTable::of<NavMeshAgent>("NavMeshAgent", [](auto& t) {
        t.field("speed", &NavMeshAgent::speed).range(0, 1000)
            .field("angularSpeed", &NavMeshAgent::angularSpeed).range(0, 100'000)
            .field("acceleration", &NavMeshAgent::acceleration).range(0, 10'000)
            .field("stoppingDistance", &NavMeshAgent::stoppingDistance).range(0, limits::worldExtent)
            .field("autoBraking", &NavMeshAgent::autoBraking)
            .field("radius", &NavMeshAgent::radius).range(0.01, 100)
            .field("height", &NavMeshAgent::height).range(0.01, 100);
    });
    return table;
}

void NavMeshAgent::setDestination(Vec3 world) { requestPath(world); }

bool NavMeshAgent::requestPath(Vec3 world) {
    // The enabled test comes first, so an inactive agent gets false without the system being
    // asked.
    return isActiveAndEnabled() && NavigationSystem::of(engine()).requestPath(*this, world);
}

Vec3 NavMeshAgent::destination() const { return hasDestination_ ? destination_ : transform().position(); }

void NavMeshAgent::onEnabled() { NavigationSystem::of(engine()).add(*this); }

void NavMeshAgent::onDisabled() { NavigationSystem::of(engine()).remove(*this); }

// Every enabled agent makes this call, but the update is meant to run once per frame.
void NavMeshAgent::onFrame() { NavigationSystem::of(engine()).updateOncePerFrame(); }

}  // namespace freerun
