/*
 * Returns the tile's bytes to Detour's allocator and reads the polygon count from the tile's
 * header.
 */
#include "platform/nav/NavMeshData.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>

namespace freerun {

NavMeshData::~NavMeshData() { dtFree(bytes_); }

int NavMeshData::polygonCount() const { return reinterpret_cast<const dtMeshHeader*>(bytes_)->polyCount; }

}  // namespace freerun
