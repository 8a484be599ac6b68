/*
 * Keeps references to the traffic's components between calls and reads fresh positions through
 * them.
 */
#include "script/run/TrafficPositions.h"

#include "platform/cart/Cart.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/traffic/TrafficFlow.h"
#include "script/AI/AI_Engine.h"

namespace freerun {

namespace {
constexpr double lookEvery = 1;
}  // namespace

std::vector<Vec3> TrafficPositions::of(Engine& engine) {
    const double now = engine.time().time();
    // The initial -1 forces a search at the first call. A clock that has gone back forces one too,
    // or the old lists would last until it caught up.
    if (lookedAt_ < 0 || now - lookedAt_ >= lookEvery || now < lookedAt_) {
        lookedAt_ = now;
        drivers_.clear();
        flows_.clear();
        for (Cart* c : engine.findAll<Cart>()) drivers_.push_back(c);
        for (AI_Engine* c : engine.findAll<AI_Engine>()) drivers_.push_back(c);
        for (NavMeshAgent* c : engine.findAll<NavMeshAgent>()) drivers_.push_back(c);
        for (TrafficFlow* f : engine.findAll<TrafficFlow>()) flows_.push_back(f);
    }
    std::vector<Vec3> at;
    // A component may have gone or been switched off since the search, so each is tested again.
    for (const Ref<Component>& d : drivers_)
        if (d && d->isActiveAndEnabled()) at.push_back(d->transform().position());
    for (const Ref<TrafficFlow>& f : flows_)
        if (f && f->isActiveAndEnabled())
            for (Vec3 car : f->positions()) at.push_back(car);
    return at;
}

}  // namespace freerun
