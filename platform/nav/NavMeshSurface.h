#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Behaviour.h"

namespace freerun {

class NavMeshData;

/// Ground that navigation agents walk on. When created it takes a navigation mesh for the solid
/// box and mesh colliders on its object and its active descendants (the ones present then): the
/// one the build baked for that very ground (see NavMeshBake), or one it builds there and then.
/// The mesh counts for the engine's NavigationSystem while the surface is active and enabled.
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

    /// The mesh, or null when the colliders gave no floor.
    const NavMeshData* mesh() const { return mesh_.get(); }
    /// The key of the ground and settings the mesh is for (see NavMeshBake), once created.
    std::uint64_t bakeKey() const { return bakeKey_; }
    /// Whether the mesh was loaded from the bake rather than built.
    bool baked() const { return baked_; }

protected:
    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
    void onFrame() override;

private:
    std::unique_ptr<NavMeshData> mesh_;
    std::uint64_t bakeKey_ = 0;
    bool baked_ = false;
};

}  // namespace freerun
