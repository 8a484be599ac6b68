/*
 * Works out upright columns for a road and turns them into boxes. Supports are tried at a fixed
 * spacing under the middle of the decked lanes, and kept where there is enough height and no other
 * deck in the way. Poles come from the road's objects instead, singly or as repeated rows. Both
 * end up as the same kind of column, a foot, a top, a half side and a yaw, from which the box is
 * made.
 */
#include "platform/world/PillarLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/world/LaneKinds.h"

namespace freerun {

namespace {

// A pole the file gives no size gets this.
constexpr float defaultPoleHalfSide = 0.15f;
constexpr float defaultPoleHeight = 5;
// Anything this far below a deck counts as lying under it.
constexpr float clearBelow = 1;

}  // namespace

std::vector<PillarLayout::Column> PillarLayout::lay(std::size_t road, const std::vector<SectionRows>& sections,
                                                    const DeckIndex& decks, float slabDepth) {
    std::vector<Column> columns;
    if (sections.empty()) return columns;
    // Takes the sections to belong to one road, in ascending order; k only moves forward as s
    // grows.
    const double length = sections.front().road().length();
    std::size_t k = 0;
    // Starting half a spacing in, a spacing of 20 would try 10, 30, 50; a road no longer than half
    // a spacing gets no supports.
    for (double s = spacing / 2; s < length; s += spacing) {
        while (k + 1 < sections.size() && sections[k].section().end <= s) ++k;
        const SectionRows& rows = sections[k];
        // Across the middle of the decked lanes.
        double low = 0, high = 0;
        bool any = false;
        for (std::size_t strip = 0; strip < rows.strips(); ++strip) {
            if (!LaneKinds::decked(rows.lane(strip).record.type)) continue;
            const double a = rows.tAt(strip, s), b = rows.tAt(strip + 1, s);
            low = any ? std::min(low, a) : a;
            high = any ? std::max(high, b) : b;
            any = true;
        }
        if (!any || high - low < 1) continue;
        const OpenDriveRoad::Frame f = rows.road().frame(s);
        const Vec3 middle = (f.point + f.left * (0.5 * (low + high))).toFloat();
        // Measures the room under the slab: a surface 3.4 above the ground with a slab of 0.5
        // leaves 2.9, too little for a support.
        if (middle.y - slabDepth - DeckIndex::groundHeight < 3) continue;
        // The full side is a third of the decked width until the cap applies, so 6 across gives a
        // half side of 1.
        const float half = std::min(maxHalfSide, static_cast<float>(high - low) / 6);
        // Flattened because the column stands upright even where the road climbs.
        const Vec3 along = Vec3{f.forward.toFloat().x, 0, f.forward.toFloat().z}.normalized();
        const Vec3 across{along.z, 0, -along.x};
        bool clear = true;
        // The corners are tested along with the middle, since a lower deck may pass under just one
        // of them.
        for (Vec3 corner : {Vec3{}, (along + across) * half, (along - across) * half, (-along + across) * half,
                            (-along - across) * half}) {
            const Vec3 q = middle + corner;
            if (decks.highestBelow(q.x, q.z, middle.y - clearBelow)) clear = false;
        }
        if (!clear) continue;
        Column column;
        column.road = road;
        column.s = s;
        column.foot = {middle.x, DeckIndex::groundHeight, middle.z};
        // Ends halfway into the slab, so no gap shows beneath it.
        column.top = middle.y - slabDepth / 2;
        column.halfSide = half;
        column.yawDegrees = static_cast<float>(f.yawDegrees);
        columns.push_back(column);
    }
    return columns;
}

std::vector<PillarLayout::Column> PillarLayout::poles(std::size_t roadIndex, const OpenDriveRoad& road) {
    std::vector<Column> columns;
    for (const auto& object : road.record().objects) {
        if (object.type != "pole") continue;
        auto add = [&](double s, double t, double zOffset, double height, double width) {
            const OpenDriveRoad::Frame f = road.frame(s);
            const Vec3 at = (f.point + f.left * t).toFloat();
            Column column;
            column.road = roadIndex;
            column.s = s;
            column.foot = {at.x, at.y + static_cast<float>(zOffset), at.z};
            column.top = column.foot.y + static_cast<float>(height > 0 ? height : defaultPoleHeight);
            column.halfSide = width > 0 ? static_cast<float>(width / 2) : defaultPoleHalfSide;
            // The object's heading is in radians and turns the opposite way to the world's yaw.
            column.yawDegrees = static_cast<float>(f.yawDegrees - object.heading * 180 / std::numbers::pi);
            column.object = object.id;
            columns.push_back(column);
        };
        // Columns are square, so the larger dimension sets the side.
        const double width = std::max(object.width, object.length);
        bool repeated = false;
        for (const auto& r : object.repeats) {
            // A distance of zero would never advance the loop below. If every repeat is skipped,
            // the object is placed once at its own position.
            if (r.distance <= 0) continue;
            repeated = true;
            // The tolerance keeps the last pole despite rounding: length 20 and distance 10 give
            // poles at 0, 10 and 20, and t running from −5 to −7 passes through −6. Zero length
            // gives a single pole at the start values.
            for (double d = 0; d <= r.length + 1e-9; d += r.distance) {
                const double u = r.length > 0 ? d / r.length : 0;
                add(r.s + d, r.tStart + (r.tEnd - r.tStart) * u, r.zOffsetStart + (r.zOffsetEnd - r.zOffsetStart) * u,
                    r.heightStart + (r.heightEnd - r.heightStart) * u, width);
            }
        }
        if (!repeated) add(object.s, object.t, object.zOffset, object.height, width);
    }
    return columns;
}

OrientedBox PillarLayout::box(const Column& column) {
    OrientedBox box;
    // Keeps the box from being flat or inverted when the top is not above the foot.
    const float height = std::max(0.01f, column.top - column.foot.y);
    box.centre = column.foot + Vec3{0, height / 2, 0};
    box.rotation = Quat::euler({0, column.yawDegrees, 0});
    box.halfSize = {column.halfSide, height / 2, column.halfSide};
    return box;
}

}  // namespace freerun
