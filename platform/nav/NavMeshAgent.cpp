#include "platform/nav/NavMeshAgent.h"

#include "platform/nav/NavigationSystem.h"

namespace freerun {

const FieldTable& NavMeshAgent::fields() {
    static const FieldTable table = FieldTable::of<NavMeshAgent>("NavMeshAgent", [](auto& t) {
        t.field("speed", &NavMeshAgent::speed)
            .field("angularSpeed", &NavMeshAgent::angularSpeed)
            .field("acceleration", &NavMeshAgent::acceleration)
            .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
            .field("autoBraking", &NavMeshAgent::autoBraking)
            .field("radius", &NavMeshAgent::radius)
            .field("height", &NavMeshAgent::height);
    });
    return table;
}

void NavMeshAgent::setDestination(Vec3 world) { requestPath(world); }

bool NavMeshAgent::requestPath(Vec3 world) {
    return isActiveAndEnabled() && NavigationSystem::of(engine()).requestPath(*this, world);
}

Vec3 NavMeshAgent::destination() const { return hasDestination_ ? destination_ : transform().position(); }

void NavMeshAgent::onEnabled() { NavigationSystem::of(engine()).add(*this); }

void NavMeshAgent::onDisabled() { NavigationSystem::of(engine()).remove(*this); }

void NavMeshAgent::onFrame() { NavigationSystem::of(engine()).updateOncePerFrame(); }

}  // namespace freerun
