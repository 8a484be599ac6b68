#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/nav/NavMeshBuilder.h"

namespace freerun {

class NavMeshData;

/// Navigation meshes made ahead. A mesh is kept under the key of what it was built from (the
/// ground's triangles in the world, the walker's settings and the builder's version), so a surface
/// whose ground has not changed since loads its mesh rather than building it. The build bakes the
/// content's scenes into a folder of its own (see app/BakeNavMeshes.cpp).
class NavMeshBake {
public:
    /// The key of the mesh that `geometry` and `settings` build.
    static std::uint64_t keyOf(const NavGeometry& geometry, const NavBuildSettings& settings);
    /// The folder the build bakes the content's meshes into.
    static std::filesystem::path builtFolder();
    /// Where the mesh of `key` is kept under `folder`.
    static std::filesystem::path fileFor(const std::filesystem::path& folder, std::uint64_t key);

    /// The mesh kept in `file` for `key`; null if there is none, or the file is damaged or holds
    /// another key's.
    static std::unique_ptr<NavMeshData> read(const std::filesystem::path& file, std::uint64_t key);
    /// Keeps `mesh` in `file` under `key` (written beside it, then renamed into place); false if it
    /// could not be written.
    static bool write(const std::filesystem::path& file, std::uint64_t key, const NavMeshData& mesh);
};

}  // namespace freerun
