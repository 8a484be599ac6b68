#pragma once

#include <memory>

#include "platform/core/Behaviour.h"

namespace freerun {

class NavMeshData;

/// Ground that navigation agents walk on. When created it builds a navigation mesh from the solid
/// box and mesh colliders on its object and its active descendants (the ones present then), and
/// the mesh counts for the engine's NavigationSystem while the surface is active and enabled.
/// Surfaces are not joined to each other: an agent stays on the one it stands on.
class NavMeshSurface final : public Behaviour<NavMeshSurface> {
public:
    static const FieldTable& fields();
    NavMeshSurface();
    ~NavMeshSurface() override;

    /// The walker the mesh is made for: floor closer than `agentRadius` to a wall or drop, or with
    /// less than `agentHeight` of headroom, is left out.
    float agentRadius = 0.5f;
    float agentHeight = 2;
    /// Degrees; steeper ground is not walkable.
    float maxSlope = 45;
    /// Metres a side of the square the ground is sampled in; smaller is finer and slower to build.
    float cellSize = 0.3f;

    /// The built mesh, or null when the colliders gave no floor.
    const NavMeshData* mesh() const { return mesh_.get(); }

protected:
    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
    void onFrame() override;

private:
    std::unique_ptr<NavMeshData> mesh_;
};

}  // namespace freerun
