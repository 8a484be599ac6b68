#include "tools/lanetracks/TrackLaying.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace freerun::lanetracks {

namespace {

// A ring longer than this is no ring to ride.
constexpr float longestLap = 20'000;
// Points nearer a lap's end than this are left to the join back to the first.
constexpr float lapJoin = 5;

}  // namespace

float LaidTrack::length() const { return lap ? *lap : route.length(); }

LaidTrack LaidTrack::lay(const LaneGraph& graph, LaneId lane, float distance, float open, const RouteSampler::Spacing& spacing) {
    LaidTrack track{LaneRoute(graph, lane, distance), std::nullopt, {}};
    track.route.extend(longestLap);
    const auto& s = track.route.stretches();
    for (std::size_t k = 1; k < s.size() && !track.lap; ++k)
        if (s[k].lane == lane && s[k].from == 0 && !track.route.movesAcrossAfter(k - 1))
            track.lap = track.route.startOf(k) + distance;
    const float length = track.lap ? *track.lap : std::min(open, track.route.length());
    track.points = RouteSampler::sample(track.route, 0, length, spacing);
    if (track.lap)
        std::erase_if(track.points, [&](const RouteSampler::Point& p) { return p.metres > *track.lap - lapJoin; });
    else if (track.points.back().metres < length - 1)
        track.points.push_back({track.route.pose(length), length});
    return track;
}

Vec3 eulerAlong(const LanePose& pose) {
    const float pitch = -std::asin(std::clamp(pose.forward.y, -1.0f, 1.0f)) * 180 / std::numbers::pi_v<float>;
    return {pitch, pose.yawDegrees, 0};
}

}  // namespace freerun::lanetracks
