/*
 * Keeps a grid of square cells over the plan, each holding the greatest height that leaves
 * clearance under whatever passes near it. Decks and turned boxes are reduced to upright
 * rectangles with a bottom height, and the rectangle form of keepClearOf lowers the cells within
 * reach, after cover has made the grid large enough. ceilingOver then reads the lowest cell under
 * a footprint. Things may be added in any order, since cells only go down, but an answer covers
 * just what was added before it.
 */
#include "platform/world/ClearanceMap.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PreparedBoxes.h"
#include "platform/world/DeckIndex.h"

namespace freerun {

namespace {

// A cell is within reach of a thing when its middle is within the clearance and half the cell's
// diagonal of it: then so may be any point of the cell.
constexpr float reach = ClearanceMap::clearance + ClearanceMap::cellSize * 0.7072f;

}  // namespace

// Floor rather than a plain cast, which rounds towards zero and would put both sides of the origin
// in cell 0.
std::int32_t ClearanceMap::cellOf(float v) { return static_cast<std::int32_t>(std::floor(v / cellSize)); }

// Cell bounds are inclusive. Cells held so far keep their ceilings and new ones start open.
void ClearanceMap::cover(std::int32_t x0, std::int32_t z0, std::int32_t x1, std::int32_t z1) {
    if (width_ > 0 && x0 >= originX_ && z0 >= originZ_ && x1 < originX_ + width_ && z1 < originZ_ + depth_) return;
    // Grows by at least half again, so that things added one by one across the plan cost little.
    std::int32_t nx0 = x0, nz0 = z0, nx1 = x1, nz1 = z1;
    if (width_ > 0) {
        nx0 = std::min(nx0, originX_);
        nz0 = std::min(nz0, originZ_);
        nx1 = std::max(nx1, originX_ + width_ - 1);
        nz1 = std::max(nz1, originZ_ + depth_ - 1);
        // Only a side that is exceeded gets the extra: a grid 100 wide from cell 0, asked for cell
        // 100, grows to cells 0 to 150.
        const std::int32_t growX = width_ / 2, growZ = depth_ / 2;
        if (nx0 < originX_) nx0 -= growX;
        if (nx1 >= originX_ + width_) nx1 += growX;
        if (nz0 < originZ_) nz0 -= growZ;
        if (nz1 >= originZ_ + depth_) nz1 += growZ;
    }
    const std::int32_t w = nx1 - nx0 + 1, d = nz1 - nz0 + 1;
    std::vector<float> grown(static_cast<std::size_t>(w) * static_cast<std::size_t>(d), open);
    // Rows are copied one at a time because their length changes. This reads the old origin and
    // size, so those are replaced only afterwards.
    for (std::int32_t z = 0; z < depth_; ++z)
        std::copy_n(ceilings_.begin() + static_cast<std::ptrdiff_t>(z) * width_, width_,
                    grown.begin() + static_cast<std::ptrdiff_t>(z + originZ_ - nz0) * w + (originX_ - nx0));
    ceilings_ = std::move(grown);
    originX_ = nx0;
    originZ_ = nz0;
    width_ = w;
    depth_ = d;
}

void ClearanceMap::keepClearOf(float minX, float minZ, float maxX, float maxZ, float bottom) {
    const std::int32_t x0 = cellOf(minX - reach), x1 = cellOf(maxX + reach);
    const std::int32_t z0 = cellOf(minZ - reach), z1 = cellOf(maxZ + reach);
    cover(x0, z0, x1, z1);
    const float ceiling = bottom - clearance;
    // The footprint takes in the bare rectangles, without the reach around them.
    if (footprint_.width() <= 0) footprint_ = {minX, minZ, maxX, maxZ};
    footprint_ = {std::min(footprint_.minX, minX), std::min(footprint_.minZ, minZ), std::max(footprint_.maxX, maxX),
                  std::max(footprint_.maxZ, maxZ)};
    for (std::int32_t z = z0; z <= z1; ++z) {
        const float cz = (static_cast<float>(z) + 0.5f) * cellSize;
        const float dz = std::max({minZ - cz, cz - maxZ, 0.0f});
        for (std::int32_t x = x0; x <= x1; ++x) {
            const float cx = (static_cast<float>(x) + 0.5f) * cellSize;
            const float dx = std::max({minX - cx, cx - maxX, 0.0f});
            // Distance from the cell's middle to the rectangle, 0 inside it, so the cells touched
            // have rounded corners.
            if (dx * dx + dz * dz > reach * reach) continue;
            float& cell = ceilings_[static_cast<std::size_t>(z - originZ_) * static_cast<std::size_t>(width_) +
                                    static_cast<std::size_t>(x - originX_)];
            // The lowest thing above a cell decides, whatever the order of adding.
            cell = std::min(cell, ceiling);
        }
    }
}

// Each triangle counts as the rectangle around it at its lowest corner less the slab, which errs
// towards more room: corners at 8, 9 and 10 m with a 1 m slab give a bottom of 7 m.
void ClearanceMap::keepClearOf(const DeckIndex& decks, float slabDepth) {
    if (decks.triangles().empty()) return;
    // The whole grid at once rather than grown triangle by triangle.
    float minX = open, minZ = open, maxX = -open, maxZ = -open;
    for (const DeckIndex::Triangle& t : decks.triangles())
        for (Vec3 p : {t.a, t.b, t.c}) {
            minX = std::min(minX, p.x);
            minZ = std::min(minZ, p.z);
            maxX = std::max(maxX, p.x);
            maxZ = std::max(maxZ, p.z);
        }
    cover(cellOf(minX - reach), cellOf(minZ - reach), cellOf(maxX + reach), cellOf(maxZ + reach));
    for (const DeckIndex::Triangle& t : decks.triangles())
        keepClearOf(std::min({t.a.x, t.b.x, t.c.x}), std::min({t.a.z, t.b.z, t.c.z}), std::max({t.a.x, t.b.x, t.c.x}),
                    std::max({t.a.z, t.b.z, t.c.z}), std::min({t.a.y, t.b.y, t.c.y}) - slabDepth);
}

void ClearanceMap::keepClearOf(const OrientedBox& box) {
    // The world-axis box around the turned one.
    Vec3 extent{};
    // Adding the absolute parts of the turned half axes gives the half size of the box around it:
    // halves of 2 and 1 turned 45 degrees about y reach (2 + 1) * 0.707, about 2.12, along both x
    // and z.
    for (Vec3 axis : {Vec3{box.halfSize.x, 0, 0}, Vec3{0, box.halfSize.y, 0}, Vec3{0, 0, box.halfSize.z}}) {
        const Vec3 a = box.rotation * axis;
        extent += Vec3{std::abs(a.x), std::abs(a.y), std::abs(a.z)};
    }
    keepClearOf(box.centre.x - extent.x, box.centre.z - extent.z, box.centre.x + extent.x, box.centre.z + extent.z,
                box.centre.y - extent.y);
}

float ClearanceMap::ceilingOver(float minX, float minZ, float maxX, float maxZ) const {
    float lowest = open;
    if (width_ == 0) return lowest;
    // Clipped to the grid, as nothing added reaches beyond it. A rectangle wholly outside leaves
    // the first index above the last, so the loops don't run and the answer is `open`.
    const std::int32_t x0 = std::max(cellOf(minX), originX_), x1 = std::min(cellOf(maxX), originX_ + width_ - 1);
    const std::int32_t z0 = std::max(cellOf(minZ), originZ_), z1 = std::min(cellOf(maxZ), originZ_ + depth_ - 1);
    for (std::int32_t z = z0; z <= z1; ++z)
        for (std::int32_t x = x0; x <= x1; ++x)
            lowest = std::min(lowest, ceilings_[static_cast<std::size_t>(z - originZ_) * static_cast<std::size_t>(width_) +
                                                static_cast<std::size_t>(x - originX_)]);
    return lowest;
}

}  // namespace freerun
