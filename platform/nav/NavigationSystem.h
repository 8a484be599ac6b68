#pragma once

#include <memory>
#include <optional>

#include "platform/core/EngineSystem.h"
#include "platform/core/Vec3.h"

namespace freerun {

class Engine;
class NavMeshAgent;
class NavMeshSurface;

/// The engine's navigation: one navigation mesh holding every switched-on surface, and one
/// DetourCrowd that steers all agents over it. The crowd moves once a frame on scaled time, in
/// the frame hook of whichever agent or surface runs first, so the order is the hierarchy's.
class NavigationSystem final : public EngineSystem {
public:
    explicit NavigationSystem(Engine& engine);
    ~NavigationSystem() override;
    /// The engine's navigation, made the first time it is asked for.
    static NavigationSystem& of(Engine& engine);

    /// Agents in the crowd at most; more wait until a place is free.
    static constexpr int maxAgents = 256;
    /// Surfaces switched on at once at most.
    static constexpr int maxSurfaces = 32;
    /// A point is snapped to the mesh within this many metres sideways, and `searchHeight` up or down.
    static constexpr float searchExtent = 2;
    static constexpr float searchHeight = 4;

    /// Runs `update` with the frame's scaled time, the first time it is asked in a frame.
    void updateOncePerFrame();
    /// Moves the crowd `dt` seconds on and places every agent's object; nothing moves for dt ≤ 0.
    void update(float dt);

    /// The point of the navigation mesh nearest `world` within the search box, or none.
    std::optional<Vec3> nearestPoint(Vec3 world) const;

    void add(NavMeshSurface& surface);
    void remove(NavMeshSurface& surface);
    void add(NavMeshAgent& agent);
    void remove(NavMeshAgent& agent);
    /// See NavMeshAgent::requestPath.
    bool requestPath(NavMeshAgent& agent, Vec3 world);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace freerun
