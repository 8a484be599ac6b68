/*
 * Runs Recast's stages over a list of triangles and packs the result into the bytes of one Detour
 * tile. The settings in metres and degrees are first turned into a single rcConfig, mostly cell
 * counts, which the later stages share. The stages depend on each other in a fixed order: mark and
 * rasterise, filter, compact, erode, split into regions, trace, polygonise, pack. A stage that
 * fails adds a note and returns null, and the owning pointers release what Recast had allocated by
 * then.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include "platform/nav/NavMeshData.h"

namespace freerun {

namespace {

// The free function is a template argument, so the deleter holds no state and a unique_ptr can be
// made from the raw pointer alone.
template <class T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Polygons on the walkable area carry this flag; Detour's filters skip polygons without flags.
constexpr unsigned short walkableFlag = 1;
// Islands smaller than this many cells are dropped, regions smaller than the second merged.
constexpr int minRegionCells = 8 * 8;
// Both are areas in cells, so their size on the ground follows the cell size: at 0.3 m, 64 cells
// are 5.76 m² and 400 cells are 36 m².
constexpr int mergeRegionCells = 20 * 20;
// Heights are kept in 13-bit cells; stay under that across the tallest geometry.
constexpr float maxHeightCells = 8000;

// The order matters: the cell size is settled first, the cell height derives from it, and the
// counts below divide by one or the other.
rcConfig configFor(const NavBuildSettings& s, const float* bmin, const float* bmax, std::vector<std::string>& notes) {
    rcConfig cfg{};
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    float widest = std::max(bmax[0] - bmin[0], bmax[2] - bmin[2]);
    // The lower bound keeps the divisions by the cell size away from zero and negative values.
    cfg.cs = std::isfinite(s.cellSize) ? std::max(s.cellSize, 0.01f) : 0.3f;
    // Ground 1000 m wide at 0.3 m would need 3333 cells a side, so the size becomes 1000 / 2048,
    // about 0.49 m.
    if (widest / cfg.cs > NavMeshBuilder::maxGridCells) {
        cfg.cs = widest / NavMeshBuilder::maxGridCells;
        notes.push_back("cell size raised to " + std::to_string(cfg.cs) + " m to keep the " +
                        std::to_string(static_cast<int>(widest)) + " m wide ground in one grid");
    }
    // Half a cell and at most 0.2 m, unless tall geometry needs more: 0.3 m cells give 0.15 m, but
    // ground 2000 m high needs 2000 / 8000 = 0.25 m.
    cfg.ch = std::max(std::min(cfg.cs * 0.5f, 0.2f), (bmax[1] - bmin[1]) / maxHeightCells);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    cfg.walkableSlopeAngle = std::clamp(std::isfinite(s.maxSlope) ? s.maxSlope : 45.0f, 0.0f, 89.9f);
    // Height and radius round up and the step rounds down, so rounding never lets the walker
    // through tighter gaps or up higher steps than asked. With 0.3 m cells 0.15 m high, a height
    // of 2 m becomes 14 cells, a step of 0.4 m 2 cells and a radius of 0.5 m 2 cells. Recast needs
    // a height of at least 3.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(std::max(s.agentHeight, 0.0f) / cfg.ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(NavMeshBuilder::stepHeight / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(std::max(s.agentRadius, 0.0f) / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = minRegionCells;
    cfg.mergeRegionArea = mergeRegionCells;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    return cfg;
}

}  // namespace

// Corners are not shared between triangles: each call appends three vertices of its own, so a
// second call on an empty geometry adds the indices 3, 4 and 5.
void NavGeometry::addTriangle(Vec3 a, Vec3 b, Vec3 c) {
    int first = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    triangles.insert(triangles.end(), {first, first + 1, first + 2});
}

std::unique_ptr<NavMeshData> NavMeshBuilder::build(const NavGeometry& geometry, const NavBuildSettings& settings,
                                                   std::vector<std::string>& notes) {
    std::vector<float> verts;
    verts.reserve(geometry.vertices.size() * 3);
    for (Vec3 v : geometry.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    const int nverts = static_cast<int>(geometry.vertices.size());
    std::vector<int> tris;
    tris.reserve(geometry.triangles.size());
    // Leftover indices that make no full triangle are ignored, and a triangle with an index out of
    // range is dropped whole, because Recast reads vertices by these indices without checking
    // them.
    for (std::size_t i = 0; i + 2 < geometry.triangles.size(); i += 3) {
        const int* t = &geometry.triangles[i];
        if (std::all_of(t, t + 3, [&](int k) { return k >= 0 && k < nverts; })) tris.insert(tris.end(), t, t + 3);
    }
    const int ntris = static_cast<int>(tris.size() / 3);
    // This has to come before the bounds, which read the first vertex: one surviving triangle
    // proves that there is one.
    if (ntris == 0) {
        notes.push_back("no solid collider triangles to walk on");
        return nullptr;
    }

    float bmin[3], bmax[3];
    rcCalcBounds(verts.data(), nverts, bmin, bmax);
    rcConfig cfg = configFor(settings, bmin, bmax, notes);
    rcContext ctx(false);

    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        notes.push_back("out of memory for the sampling grid");
        return nullptr;
    }
    // Zero is Recast's unwalkable area, and marking changes only triangles that are flat enough.
    // Steep ones are still rasterised, so walls block the floor although nobody walks on them.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb)) {
        notes.push_back("could not sample the triangles");
        return nullptr;
    }
    // The low obstacle filter can make spans walkable again, so it runs first; after the ledge
    // filter it could bring back spans that one had ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    // The chain stops at the first failure. Erosion comes before the regions so that they form on
    // floor already pulled back from walls and drops, and the regions need the distance field. The
    // border size is 0 because the tile has no neighbours to match.
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        notes.push_back("could not split the floor into regions");
        return nullptr;
    }
    // The compact field replaces the heightfield from here on, so its memory is released before
    // the contours are allocated.
    solid.reset();

    ContourSet contours(rcAllocContourSet());
    PolyMesh polys(rcAllocPolyMesh());
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    if (!contours || !polys || !detail ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
        !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys) ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        notes.push_back("could not trace the floor into polygons");
        return nullptr;
    }
    // Recast does not treat an empty result as a failure; steep or narrow ground gets this far
    // with no polygons.
    if (polys->npolys == 0) {
        notes.push_back("no floor wide and tall enough for the agent");
        return nullptr;
    }
    // Recast leaves the flags for the caller to fill; without this step queries would find no
    // polygon.
    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? walkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Converted back from the rounded cells, so the tile states what it was really built for: 14
    // cells of 0.15 m are 2.1 m, not the 2 m asked for.
    params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
    params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
    params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* bytes = nullptr;
    int size = 0;
    // Detour copies what it needs out of the parameters into a block it allocates itself.
    // NavMeshData takes that block over, while the Recast meshes are freed on return.
    if (!dtCreateNavMeshData(&params, &bytes, &size)) {
        notes.push_back("could not pack the floor polygons into a navigation tile");
        return nullptr;
    }
    return std::make_unique<NavMeshData>(bytes, size);
}

}  // namespace freerun
