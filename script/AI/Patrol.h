#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace freerun {

class NavMeshAgent;

/// Sends the navigation agent on its object round `points` for ever, in order, without slowing
/// down at the points; a point counts as reached within half a metre.
class Patrol final : public Behaviour<Patrol> {
public:
    static const FieldTable& fields();

    /// The patrol points, in patrol order; their world positions are read as they are sent.
    std::vector<Ref<GameObject>> points;

    /// Sends the agent to the point at destPoint and moves destPoint on, wrapping after the last;
    /// with no points it does nothing.
    void GotoNextPoint();

protected:
    void onStart() override;
    void onStep() override;

private:
    // One ahead of the agent's destination: the point sent next.
    int destPoint = 0;
    Ref<NavMeshAgent> agent;
};

}  // namespace freerun
