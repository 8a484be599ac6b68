#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Vec3.h"

namespace freerun {

/// A walker steered by the engine's NavigationSystem over the navigation surfaces: each frame
/// (scaled time) its object is placed where the crowd puts it, turning towards where it moves.
/// While no surface is near, it stands still and joins the nearest one that appears (within
/// NavigationSystem::searchExtent), snapped onto it. Moving the object by hand re-places it.
class NavMeshAgent final : public Behaviour<NavMeshAgent> {
public:
    static const FieldTable& fields();

    /// Metres per second at most, and metres per second squared to speed up or slow down.
    float speed = 3.5f;
    /// Degrees per second the object turns towards its velocity at most; 0 keeps its heading.
    float angularSpeed = 120;
    float acceleration = 8;
    /// The agent stops once the path left is this short.
    float stoppingDistance = 0;
    /// Slow down over the last stretch so as to stop on the spot; off, it keeps full speed to the
    /// end and stops there at once.
    bool autoBraking = true;
    /// The room it keeps from other agents.
    float radius = 0.5f;
    float height = 2;

    /// The same as requestPath, for callers that do not need the answer.
    void setDestination(Vec3 world);
    /// Heads for the point of the navigation mesh nearest `world` (within the search extent). False,
    /// and nothing changes, when the agent is not on a mesh or no mesh is near `world`.
    bool requestPath(Vec3 world);
    /// Where it is heading (the snapped point), or where it stands if it never had a destination.
    Vec3 destination() const;
    /// True from an accepted request until the crowd has planned the path: at least until the
    /// next navigation update, which runs in the first agent's or surface's frame hook.
    bool pathPending() const { return route_ == Route::Pending; }
    /// Right after a new destination, the straight-line distance to it until the path is planned;
    /// then the length of the path left, corner to corner; 0 without a destination.
    float remainingDistance() const { return remaining_; }

protected:
    void onEnabled() override;
    void onDisabled() override;
    void onFrame() override;

private:
    friend class NavigationSystem;

    // Running: the last straight stretch at full speed, without braking. Stopped: at the end of
    // the path, or given up on it.
    enum class Route { None, Pending, Walking, Running, Stopped };

    int crowdIndex_ = -1;  // -1 while it waits for a surface
    Route route_ = Route::None;
    bool hasDestination_ = false;
    Vec3 destination_{};
    std::uint64_t destinationPoly_ = 0;
    float remaining_ = 0;
    Vec3 placed_{};  // where the navigation last put the object
};

}  // namespace freerun
