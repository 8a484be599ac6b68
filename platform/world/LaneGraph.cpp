/*
 * Turns a distance along a lane into a place on the road, and a point in the world back into a
 * lane and a distance. The first way goes through sAt(), which maps the distance to the road's s;
 * poses and widths are then evaluated from the network at that s, and lane-change rules looked up
 * by it. The second way searches the grid outwards from the point and measures the sampled
 * segments found there. Lane ids index the tables unchecked, so they must come from this graph.
 */
#include "platform/world/LaneGraph.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/world/OpenDriveNetwork.h"

namespace freerun {

namespace {

// Half the span of the central difference a lane's heading is taken over, metres of s.
constexpr double headingSpan = 0.01;

Vec3 lerp(Vec3 a, Vec3 b, float u) { return a + (b - a) * u; }

}  // namespace

std::optional<LaneId> LaneGraph::find(const std::string& road, int section, int number) const {
    auto it = byPlace_.find({road, section, number});
    if (it == byPlace_.end()) return std::nullopt;
    return it->second;
}

// Finds the first sample beyond `distance` by binary search and interpolates between it and the
// one before. Stations fall along a lane that runs against s, and the same sum covers that: with
// samples at 0, 10 and 20 m and stations 100, 90 and 80, a distance of 13 gives 90 + (80 - 90) *
// 0.3 = 87.
double LaneGraph::sAt(const Track& track, float distance) const {
    const auto samples = this->samples(track);
    const double* stations = stations_.data() + track.first;
    const auto after = static_cast<std::size_t>(
        std::upper_bound(samples.begin(), samples.end(), distance, [](float d, const Sample& sample) { return d < sample.distance; }) -
        samples.begin());
    if (after == 0) return stations[0];
    if (after == samples.size()) return stations[after - 1];
    const Sample& a = samples[after - 1];
    const Sample& b = samples[after];
    const float span = b.distance - a.distance;
    const double u = span > 0 ? (distance - a.distance) / span : 0;
    return stations[after - 1] + (stations[after] - stations[after - 1]) * u;
}

LanePose LaneGraph::pose(LaneId id, float distance) const {
    const Track& track = tracks_[id];
    const OpenDriveRoad& road = network_->roads()[track.road];
    const auto& section = road.sections()[track.section];
    const int number = lanes_[id].number;
    const double s = sAt(track, distance);
    const OpenDriveRoad::Frame frame = road.frame(s);
    const Vec3d here = frame.point + frame.left * road.centre(section, number, s);
    auto at = [&](double along) {
        return along == s ? here : road.position(along, road.centre(section, number, along));
    };
    // A central difference, or at a section's ends (where the lane's shape may change) a
    // one-sided one of the same order that stays inside the section.
    Vec3d forward;
    // The weights 4, -3 and -1 give twice the step times the slope; normalizing drops that factor.
    // A section too short for two steps falls through to the last case, which clamps both ends to
    // it.
    if (s - headingSpan < section.start && s + 2 * headingSpan <= section.end)
        forward = (at(s + headingSpan) * 4 - at(s) * 3 - at(s + 2 * headingSpan)).normalized();
    else if (s + headingSpan > section.end && s - 2 * headingSpan >= section.start)
        forward = (at(s) * 3 - at(s - headingSpan) * 4 + at(s - 2 * headingSpan)).normalized();
    else
        forward = (at(std::min(section.end, s + headingSpan)) - at(std::max(section.start, s - headingSpan))).normalized();
    if (!track.alongS) forward = -forward;
    // Takes the part along `forward` out of the frame's up, so that the pose's axes stay
    // perpendicular on a climb.
    const Vec3d up = (frame.up - forward * Vec3d::dot(frame.up, forward)).normalized();
    LanePose pose;
    pose.position = here.toFloat();
    pose.forward = forward.toFloat();
    pose.up = up.toFloat();
    // y up and z forward make the world left-handed: up × forward points right.
    pose.right = Vec3d::cross(up, forward).toFloat();
    // atan2 gives -180 to 180; a lane towards -x comes out as -90 and is stored as 270.
    double yaw = std::atan2(forward.x, forward.z) * 180 / std::numbers::pi;
    if (yaw < 0) yaw += 360;
    pose.yawDegrees = static_cast<float>(yaw);
    return pose;
}

float LaneGraph::width(LaneId id, float distance) const {
    const Track& track = tracks_[id];
    const OpenDriveRoad& road = network_->roads()[track.road];
    const auto* lane = road.sections()[track.section].lane(lanes_[id].number);
    return lane ? static_cast<float>(lane->width.value(sAt(track, distance))) : 0.0f;
}

bool LaneGraph::canChange(LaneId id, Side side, float distance) const {
    const Lane& lane = lanes_[id];
    if (!(side == Side::left ? lane.left : lane.right)) return false;
    const Track& track = tracks_[id];
    const auto& rules = side == Side::left ? track.changeLeft : track.changeRight;
    const double s = sAt(track, distance);
    // The search needs the rules in order of s, and a rule holds from its own `from` on: with
    // rules at 0 and 50, s = 50 already falls under the second. Before the first rule the first
    // one applies, and a border with no rules is open.
    auto after = std::upper_bound(rules.begin(), rules.end(), s,
                                  [](double at, const ChangeRule& rule) { return at < rule.from; });
    if (after == rules.begin()) return rules.empty() || rules.front().allowed;
    return (after - 1)->allowed;
}

std::optional<LanePoint> LaneGraph::nearest(Vec3 point, float within) const {
    return nearestAccepted(point, within, [](LaneId) { return true; });
}

std::optional<LanePoint> LaneGraph::nearest(Vec3 point, float within, const std::function<bool(LaneId)>& accept) const {
    return nearestAccepted(point, within, accept);
}

template <typename Accept>
std::optional<LanePoint> LaneGraph::nearestAccepted(Vec3 point, float within, const Accept& accept) const {
    // Compared squared until the end; `reach` is how far the best lane so far lies (or `within`
    // while there is none), which lets the grid skip cells beyond it.
    float reach = within, bestScore2 = within * within, bestCentre2 = 0;
    bool found = false;
    std::uint32_t bestSegment = 0;
    float bestU = 0, bestLateral = 0;
    // A segment is named by the sample it starts at.
    auto consider = [&](std::uint32_t segment) {
        // The next sample belongs to the same lane, since no segment is added for a lane's last
        // sample.
        const Sample& a = samples_[segment];
        const Sample& b = samples_[segment + 1];
        if (!accept(a.lane)) return;
        const Vec3 d = b.position - a.position;
        const float length2 = Vec3::dot(d, d);
        const float u = length2 > 0 ? std::clamp(Vec3::dot(point - a.position, d) / length2, 0.0f, 1.0f) : 0.0f;
        const Vec3 q = point - (a.position + d * u);
        const Vec3 right = lerp(a.right, b.right, u), up = lerp(a.up, b.up, u);
        const float lateral = Vec3::dot(q, right), vertical = Vec3::dot(q, up);
        const Vec3 along = q - right * lateral - up * vertical;
        // Sideways, only the part beyond the deck's edge counts: a point 3 m to the right of the
        // centre of a lane 3.5 m wide and 1 m above it scores 1.25² + 1² = 2.5625, a gap of 1.6 m.
        const float outside = std::max(0.0f, std::abs(lateral) - (a.halfWidth + (b.halfWidth - a.halfWidth) * u));
        const float score2 = outside * outside + vertical * vertical + Vec3::dot(along, along);
        const float centre2 = Vec3::dot(q, q);
        // Overlapping lanes (a junction's connecting roads) all hold a point on their deck; the one
        // whose centre line is nearest wins.
        constexpr float tie2 = 1e-6f;
        // The best segment, met again through another cell, ties with itself on both scores and is
        // turned away here.
        if (found ? (score2 > bestScore2 + tie2 || (score2 >= bestScore2 - tie2 && centre2 >= bestCentre2))
                  : score2 > bestScore2)
            return;
        found = true;
        bestScore2 = score2;
        bestCentre2 = centre2;
        bestSegment = segment;
        bestU = u;
        bestLateral = lateral;
        // The extra millimetre matches the tie margin, so a lane that ties with the best is still
        // reached.
        reach = std::sqrt(score2) + 1e-3f;
    };
    const int rings = static_cast<int>(std::ceil(within / LaneGrid::cellSize)) + 1;
    for (int ring = 0; ring <= rings; ++ring) {
        // Rings only get farther away, so the search ends at the first that lies beyond the best
        // lane.
        if (LaneGrid::ringDistance(point.x, point.z, ring) >= reach) break;
        grid_.visitRing(point, ring, reach, consider);
    }
    if (!found) return std::nullopt;
    const Sample& a = samples_[bestSegment];
    const Sample& b = samples_[bestSegment + 1];
    return LanePoint{a.lane, a.distance + (b.distance - a.distance) * bestU, bestLateral, std::sqrt(bestScore2)};
}

}  // namespace freerun
