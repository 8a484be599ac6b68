/*
 * Turns a point and a heading into the lane beneath and the lanes abreast of it. A search filtered
 * by heading finds the lane; the walk then follows the left links to the edge and comes back along
 * the right ones, collecting lanes. Each step projects the last lane's pose onto its neighbour,
 * because every lane counts distance along itself.
 */
#include "tools/lanetracks/LanePlace.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace freerun::lanetracks {

namespace {

// Narrower than this, a lane is opening or closing: no lane to lay anything along.
constexpr float fullWidth = 3;

// The remainder folds the difference into -180 to 180 first, so headings of 359 and 1 are 2
// degrees apart, not 358.
float turnBetween(float a, float b) { return std::abs(std::remainder(a - b, 360.0f)); }

}  // namespace

LanePlace LanePlace::at(const LaneGraph& graph, Vec3 point, float yawDegrees) {
    const auto under = graph.nearest(point, 3, [&](LaneId id) {
        // The filter is handed an id alone, so the lane is searched again by itself to learn where
        // along it the heading must be read.
        const auto near = graph.nearest(point, 3, [id](LaneId other) { return other == id; });
        return near && turnBetween(graph.pose(id, near->distance).yawDegrees, yawDegrees) < 30;
    });
    if (!under)
        throw std::runtime_error("no lane runs at " + std::to_string(yawDegrees) + " degrees under " + std::to_string(point.x) +
                                 ", " + std::to_string(point.y) + ", " + std::to_string(point.z));
    // Out to the median, then back across to the kerb, each lane found beside the last.
    auto beside = [&](const Across& from, LaneGraph::Side side) -> std::optional<Across> {
        const auto& lane = graph.lane(from.lane);
        const auto other = side == LaneGraph::Side::left ? lane.left : lane.right;
        if (!other) return std::nullopt;
        const auto there = graph.nearest(graph.pose(from.lane, from.distance).position, 10,
                                         [id = *other](LaneId candidate) { return candidate == id; });
        if (!there) return std::nullopt;
        return Across{*other, there->distance};
    };
    Across edge{under->lane, under->distance};
    while (auto next = beside(edge, LaneGraph::Side::left)) edge = *next;
    LanePlace place;
    for (std::optional<Across> at = edge; at; at = beside(*at, LaneGraph::Side::right)) {
        if (at->lane == under->lane) place.index = place.across.size();
        // The lane under the place is kept however narrow it is, so that `index`, taken just
        // before the push, names its entry.
        if (at->lane == under->lane || graph.width(at->lane, at->distance) >= fullWidth) place.across.push_back(*at);
    }
    return place;
}

}  // namespace freerun::lanetracks
