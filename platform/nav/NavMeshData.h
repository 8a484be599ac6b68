#pragma once

namespace freerun {

/// One surface's navigation mesh in Detour's tile layout. A surface builds it once; the engine's
/// navigation mesh borrows it while the surface is switched on.
class NavMeshData {
public:
    /// Takes `bytes` (allocated by Detour) of `size` bytes.
    NavMeshData(unsigned char* bytes, int size) : bytes_(bytes), size_(size) {}
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    unsigned char* bytes() const { return bytes_; }
    int size() const { return size_; }
    /// The number of walkable polygons in the tile.
    int polygonCount() const;

private:
    unsigned char* bytes_;
    int size_;
};

}  // namespace freerun
