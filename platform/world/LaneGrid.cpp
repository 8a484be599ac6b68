/*
 * Sorts line segments with a width into square cells on the ground, so that a search near a point
 * can read a few cells instead of the whole network. add() just queues segments; finish() then
 * packs them: it chooses step sizes from the whole set, cuts each segment to the cells its deck
 * may reach, groups the pieces by cell and files the cells in a hash table. Margins make up for
 * rounding, so that a packed piece covers no less than the real deck. ringDistance() tells a
 * caller walking outwards when it can stop.
 */
#include "platform/world/LaneGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace freerun {

void LaneGrid::add(std::uint32_t segment, Vec3 from, Vec3 to, float radius, float rise) {
    pending_.push_back({from, to, radius, rise, segment});
}

// Rebuilds the grid from the queued segments and then drops the queue, so a second call with
// nothing added leaves the grid empty.
void LaneGrid::finish() {
    entries_.clear();
    slots_.clear();
    if (pending_.empty()) return;
    // Room for the query's float arithmetic, metres.
    constexpr double play = 1e-3;
    double widest = 0, low = pending_.front().from.y, high = low;
    for (const Pending& p : pending_) {
        widest = std::max(widest, static_cast<double>(p.radius));
        // Twice the margin the entries get below, so their heights stay inside the range; it also
        // keeps the height step above zero when the network is flat.
        low = std::min(low, std::min(p.from.y, p.to.y) - p.rise - 2 * play);
        high = std::max(high, std::max(p.from.y, p.to.y) + p.rise + 2 * play);
    }
    // The steps put a cell's part of any centre line, which lies within the widest radius of the
    // cell, well inside the 16 bits its ends have, and the widest radius within eight.
    const double stepXZ = (cellSize + 2 * widest + 2) / 32000;
    const double stepY = (high - low) / 65000;
    // How far rounding may move an end across.
    const double slack = stepXZ * std::numbers::sqrt2 / 2 + play;
    // Using 254 steps rather than 255 leaves one spare for rounding up. With widest plus slack at
    // 2.54 m a step is 0.01 m, and a radius that comes to 1.755 m with its slack is stored as 176
    // steps.
    const double stepRadius = (widest + slack) / 254;
    floor_ = static_cast<float>(low);
    stepXZ_ = static_cast<float>(stepXZ);
    stepY_ = static_cast<float>(stepY);
    stepRadius_ = static_cast<float>(stepRadius);

    struct Placed {
        std::int32_t ix, iz;
        Entry entry;
    };
    std::vector<Placed> placed;
    placed.reserve(pending_.size() * 3);
    for (const Pending& p : pending_) {
        const auto radiusSteps = static_cast<std::uint32_t>(std::ceil((p.radius + slack) / stepRadius));
        const double grow = radiusSteps * stepRadius;
        const double fx = p.from.x, fy = p.from.y, fz = p.from.z;
        const double dx = p.to.x - fx, dy = p.to.y - fy, dz = p.to.z - fz;
        // Rounded down before the cast, so that a coordinate just below zero falls in cell -1
        // instead of 0.
        const auto x0 = static_cast<std::int32_t>(std::floor((std::min(fx, fx + dx) - grow) / cellSize));
        const auto x1 = static_cast<std::int32_t>(std::floor((std::max(fx, fx + dx) + grow) / cellSize));
        const auto z0 = static_cast<std::int32_t>(std::floor((std::min(fz, fz + dz) - grow) / cellSize));
        const auto z1 = static_cast<std::int32_t>(std::floor((std::max(fz, fz + dz) + grow) / cellSize));
        for (std::int32_t ix = x0; ix <= x1; ++ix)
            for (std::int32_t iz = z0; iz <= z1; ++iz) {
                // The part of the line within `grow` of the cell: a deck point in the cell has the
                // centre point nearest it there.
                const double cornerX = static_cast<double>(ix) * cellSize, cornerZ = static_cast<double>(iz) * cellSize;
                double u0 = 0, u1 = 1;
                // Narrows [u0, u1] to the part of the line between `lo` and `hi` on one axis: a
                // line from 0 to 100 with bounds 40 and 60 keeps 0.4 to 0.6. A line parallel to
                // the bounds and outside them sets u1 to -1, which empties the range.
                auto clip = [&](double start, double delta, double lo, double hi) {
                    if (delta == 0) {
                        if (start < lo || start > hi) u1 = -1;
                        return;
                    }
                    double a = (lo - start) / delta, b = (hi - start) / delta;
                    if (a > b) std::swap(a, b);
                    u0 = std::max(u0, a);
                    u1 = std::min(u1, b);
                };
                clip(fx, dx, cornerX - grow, cornerX + cellSize + grow);
                clip(fz, dz, cornerZ - grow, cornerZ + cellSize + grow);
                if (u0 > u1) continue;
                auto across = [&](double v) { return static_cast<std::int16_t>(std::lround(v / stepXZ)); };
                // Low bounds round down and high ones up, so the stored range holds the real one.
                auto up = [&](double y, bool ceiling) {
                    const double steps = (y - low) / stepY;
                    return static_cast<std::uint16_t>(std::clamp(ceiling ? std::ceil(steps) : std::floor(steps), 0.0, 65535.0));
                };
                const double ya = fy + dy * u0, yb = fy + dy * u1;
                const Entry entry{across(fx + dx * u0 - cornerX),
                                  across(fz + dz * u0 - cornerZ),
                                  across(fx + dx * u1 - cornerX),
                                  across(fz + dz * u1 - cornerZ),
                                  up(std::min(ya, yb) - p.rise - play, false),
                                  up(std::max(ya, yb) + p.rise + play, true),
                                  p.segment | radiusSteps << segmentBits};
                placed.push_back({ix, iz, entry});
            }
    }
    pending_.clear();
    pending_.shrink_to_fit();
    if (placed.empty()) return;

    // Within a cell, the segments stay in the order they came, lane by lane along each, so a
    // query reads its samples in order too.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.ix != b.ix ? a.ix < b.ix : a.iz < b.iz; });
    // The sort puts x first, so the front has the lowest x; the lowest z may be anywhere.
    cornerX_ = placed.front().ix;
    cornerZ_ = std::min_element(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.iz < b.iz; })->iz;
    if (placed.back().ix - cornerX_ > 0xFFFF ||
        std::max_element(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.iz < b.iz; })->iz - cornerZ_ > 0xFFFF)
        throw std::length_error("the lane grid spans more cells than it can name");
    entries_.reserve(placed.size());
    std::vector<Slot> cells;
    for (std::size_t i = 0; i < placed.size();) {
        const std::int32_t ix = placed[i].ix, iz = placed[i].iz;
        Slot cell{static_cast<std::uint16_t>(ix - cornerX_), static_cast<std::uint16_t>(iz - cornerZ_),
                  static_cast<std::uint32_t>(entries_.size()), 0, placed[i].entry.low, placed[i].entry.high};
        for (; i < placed.size() && placed[i].ix == ix && placed[i].iz == iz; ++i) {
            entries_.push_back(placed[i].entry);
            cell.low = std::min(cell.low, placed[i].entry.low);
            cell.high = std::max(cell.high, placed[i].entry.high);
        }
        cell.count = static_cast<std::uint32_t>(entries_.size()) - cell.first;
        cells.push_back(cell);
    }

    // At most half full, so a look-up meets a free slot after a few steps.
    const std::size_t size = std::bit_ceil(std::max<std::size_t>(2 * cells.size(), 16));
    shift_ = 64 - std::countr_zero(size);
    slots_.assign(size, Slot{});
    for (const Slot& cell : cells) {
        // Moves on to the next slot while one is taken. A count of zero marks a free slot, which
        // works because a cell listed here has at least one entry.
        std::uint64_t i = place(cell.x, cell.z);
        while (slots_[i].count != 0) i = (i + 1) & (size - 1);
        slots_[i] = cell;
    }
}

// A lower bound on the ground distance from the point to the cells of a ring. Ring 1 starts at the
// nearest edge of the point's own cell and each further ring one cell later: for a point 0.3 of a
// cell from that edge, ring 3 is 2.3 cells away.
float LaneGrid::ringDistance(float x, float z, int ring) {
    if (ring == 0) return 0;
    const float fx = x - std::floor(x / cellSize) * cellSize;
    const float fz = z - std::floor(z / cellSize) * cellSize;
    const float edge = std::min({fx, cellSize - fx, fz, cellSize - fz});
    return static_cast<float>(ring - 1) * cellSize + edge;
}

}  // namespace freerun
