#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Vec3.h"

namespace freerun {

class NavMeshData;

/// World-space triangles to walk on, three vertex indices a triangle, wound as the game's meshes
/// are: (b − a) × (c − a) points out of the solid, so the faces that point up are floor.
struct NavGeometry {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;

    void addTriangle(Vec3 a, Vec3 b, Vec3 c);
};

/// The walker a mesh is made for, and how finely the ground is sampled.
struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2;
    /// Degrees; steeper faces are not floor.
    float maxSlope = 45;
    /// Metres a side of the square the ground is sampled in.
    float cellSize = 0.3f;
};

/// Makes one Detour tile from triangles with Recast: the floor the walker fits on, kept its radius
/// away from walls and drops, as convex polygons.
class NavMeshBuilder {
public:
    /// The tile, or null when there is no floor; `notes` gets a line for each thing worth a log
    /// entry (why the mesh is empty, a cell size raised to keep the grid in bounds).
    static std::unique_ptr<NavMeshData> build(const NavGeometry& geometry, const NavBuildSettings& settings,
                                              std::vector<std::string>& notes);

    /// Metres a walker steps up without climbing.
    static constexpr float stepHeight = 0.4f;
    /// Cells a side of the sampling grid at most; a wider area is sampled more coarsely.
    static constexpr int maxGridCells = 2048;
};

}  // namespace freerun
