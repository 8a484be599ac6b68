/*
 * Turns a road's guard rail and barrier objects into oriented boxes standing on its surface. lay()
 * picks the objects and fills in missing sizes; an object with repeats goes through rail(), which
 * cuts each stretch into short straight boxes, while one without becomes a single box. Box length
 * lies along local z, width along x.
 */
#include "platform/world/ObjectBarriers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace freerun {

namespace {

using Doc = OpenDriveDocument;

/// A place along the rail: where its foot's middle lies, with its height and width there.
struct RailPoint {
    double s, t, zOffset, height, width;
};

/// The boxes of one straight-enough stretch of rail from `a` to `b`, cut no longer than the limit.
void rail(const OpenDriveRoad& road, const RailPoint& a, const RailPoint& b, const std::string& object,
          std::vector<ObjectBarriers::Segment>& out) {
    // Cut by distance in s, so the boxes can follow the road's curve: 10 m at a limit of 4 gives 3
    // pieces of 3.33 m.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(b.s - a.s) / ObjectBarriers::maxSegment)));
    auto at = [&](double u) {
        const RailPoint p{a.s + (b.s - a.s) * u, a.t + (b.t - a.t) * u, a.zOffset + (b.zOffset - a.zOffset) * u,
                          a.height + (b.height - a.height) * u, a.width + (b.width - a.width) * u};
        return std::pair{p, road.position(p.s, p.t) + Vec3d{0, p.zOffset, 0}};
    };
    for (int k = 0; k < pieces; ++k) {
        const auto [p, from] = at(static_cast<double>(k) / pieces);
        const auto [q, to] = at(static_cast<double>(k + 1) / pieces);
        const Vec3 along = (to - from).toFloat();
        const float length = along.magnitude();
        if (length < 1e-3f) continue;
        const float yaw = std::atan2(along.x, along.z) * 180 / std::numbers::pi_v<float>;
        // A rising piece gets a negative pitch. The clamp keeps rounding from pushing the ratio
        // past 1, where asin gives no number.
        const float pitch = -std::asin(std::clamp(along.y / length, -1.0f, 1.0f)) * 180 / std::numbers::pi_v<float>;
        const float height = static_cast<float>(0.5 * (p.height + q.height)), width = static_cast<float>(0.5 * (p.width + q.width));
        ObjectBarriers::Segment segment;
        segment.s = 0.5 * (p.s + q.s);
        segment.object = object;
        segment.box.rotation = Quat::euler({pitch, yaw, 0});
        // The middle of the two feet is raised by half the height along the box's own up, so a
        // pitched box still rests on the line between them.
        segment.box.centre = ((from + to) * 0.5).toFloat() + segment.box.rotation * Vec3{0, height / 2, 0};
        segment.box.halfSize = {width / 2, height / 2, length / 2};
        out.push_back(segment);
    }
}

}  // namespace

std::vector<ObjectBarriers::Segment> ObjectBarriers::lay(const OpenDriveRoad& road) {
    std::vector<Segment> out;
    for (const Doc::Object& o : road.record().objects) {
        if (o.type != "guardRail" && o.type != "barrier") continue;
        const double height = o.height > 0 ? o.height : defaultHeight;
        const double width = o.width > 0 ? o.width : defaultWidth;
        // Repeats replace the object's own placement. Their heights fall back to the object's when
        // not above zero, their widths only when not given.
        if (!o.repeats.empty()) {
            for (const Doc::ObjectRepeat& r : o.repeats) {
                if (r.length <= 0) continue;
                rail(road,
                     {r.s, r.tStart, r.zOffsetStart, r.heightStart > 0 ? r.heightStart : height, r.widthStart.value_or(width)},
                     {r.s + r.length, r.tEnd, r.zOffsetEnd, r.heightEnd > 0 ? r.heightEnd : height, r.widthEnd.value_or(width)},
                     o.id, out);
            }
            continue;
        }
        // A single object lies along its own heading from the road's, centred on its place.
        const double length = o.length > 0 ? o.length : o.validLength;
        if (length <= 0) continue;
        const OpenDriveRoad::Frame f = road.frame(o.s);
        const Vec3 centre = (road.position(o.s, o.t) + Vec3d{0, o.zOffset, 0}).toFloat();
        Segment segment;
        segment.s = o.s;
        segment.object = o.id;
        // The file's heading is in radians and turns against yaw, so it is converted and
        // subtracted: 0.1 takes about 5.7 degrees off the road's yaw.
        segment.box.rotation = Quat::euler({0, static_cast<float>(f.yawDegrees - o.heading * 180 / std::numbers::pi), 0});
        segment.box.centre = centre + Vec3{0, static_cast<float>(height / 2), 0};
        segment.box.halfSize = {static_cast<float>(width / 2), static_cast<float>(height / 2), static_cast<float>(length / 2)};
        out.push_back(segment);
    }
    return out;
}

}  // namespace freerun
