#include "script/run/TrafficPositions.h"

#include "platform/cart/Cart.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshAgent.h"
#include "script/AI/AI_Engine.h"

namespace freerun {

namespace {
template <class Driver>
void addPositions(const Engine& engine, std::vector<Vec3>& at) {
    for (const Driver* d : engine.findAll<Driver>())
        if (d->isActiveAndEnabled()) at.push_back(d->transform().position());
}
}  // namespace

std::vector<Vec3> trafficPositions(const Engine& engine) {
    std::vector<Vec3> at;
    addPositions<Cart>(engine, at);
    addPositions<AI_Engine>(engine, at);
    addPositions<NavMeshAgent>(engine, at);
    return at;
}

}  // namespace freerun
