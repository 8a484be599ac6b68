/*
 * Lays a way out through the lane graph stretch by stretch. The current lane and the distance
 * along it say where the next stretch begins, and at most one planned move across is held for that
 * lane. Arriving on a lane settles that plan; extending then runs up to the move or the lane's
 * end, records the stretch and steps on. Reading a place or pose uses only what has been recorded,
 * so extend first.
 */
#include "platform/world/LaneRoute.h"

#include <algorithm>

namespace freerun {

namespace {

// Places to move across are looked for this far apart, and no nearer a lane's end than this.
constexpr float changeStep = 5;
constexpr float changeMargin = 5;
// How far from a place on one lane its neighbour's centre line may lie.
constexpr float neighbourReach = 15;

std::optional<LaneId> neighbour(const LaneGraph::Lane& lane, LaneRoute::Move side) {
    return side == LaneRoute::Move::left ? lane.left : lane.right;
}

}  // namespace

// The graph is held by reference and must outlive the route. A distance outside the lane is held
// to its ends.
LaneRoute::LaneRoute(const LaneGraph& graph, LaneId lane, float distance, Choices choices)
    : graph_(graph), choices_(std::move(choices)), lane_(lane), at_(std::clamp(distance, 0.0f, graph.lane(lane).length)) {
    enter(true);
}

void LaneRoute::enter(bool ask) {
    change_.reset();
    const LaneGraph::Lane& lane = graph_.lane(lane_);
    if (ask && choices_.move) {
        const Move move = choices_.move(lane_);
        if (move != Move::stay) change_ = placeToMove(move, false);
    }
    // A move the driver chose wins, even on a lane that ends.
    if (change_ || !lane.successors.empty()) return;
    // A lane that ends: across towards the nearest neighbour that goes on, the left one of two as
    // near, one lane at a time.
    auto stepsToOneGoingOn = [&](Move side) {
        // Counts lanes crossed, 0 meaning that none on that side goes on. With 2 to the left and 1
        // to the right, the way moves right.
        int steps = 1;
        for (auto other = neighbour(lane, side); other; other = neighbour(graph_.lane(*other), side), ++steps)
            if (!graph_.lane(*other).successors.empty()) return steps;
        return 0;
    };
    const int left = stepsToOneGoingOn(Move::left), right = stepsToOneGoingOn(Move::right);
    if (left == 0 && right == 0) return;
    change_ = placeToMove(left != 0 && (right == 0 || left <= right) ? Move::left : Move::right, true);
}

std::optional<LaneRoute::Change> LaneRoute::placeToMove(Move side, bool forced) const {
    const LaneGraph::Lane& lane = graph_.lane(lane_);
    const auto other = neighbour(lane, side);
    if (!other) return std::nullopt;
    const LaneGraph::Side rule = side == Move::left ? LaneGraph::Side::left : LaneGraph::Side::right;
    const auto onlyOther = [id = *other](LaneId candidate) { return candidate == id; };
    std::optional<Change> wide;
    // Never before the current place, so one place is tried even within the margin: at 97 m of a
    // 100 m lane, only 97.
    const float last = std::max(at_, lane.length - changeMargin);
    for (float d = at_; d <= last; d += changeStep) {
        const auto there = graph_.nearest(graph_.pose(lane_, d).position, neighbourReach, onlyOther);
        if (!there || graph_.width(*other, there->distance) < changeWidth) continue;
        const Change change{d, *other, there->distance};
        if (graph_.canChange(lane_, rule, d)) return change;
        // Kept only for a forced move; a chosen one is dropped if the marks never allow it.
        if (!wide) wide = change;
    }
    if (!forced) return std::nullopt;
    if (wide) return wide;
    // Nowhere is wide enough, so the way crosses at once, to the neighbour's start if no nearer
    // point is in reach.
    const auto there = graph_.nearest(graph_.pose(lane_, at_).position, neighbourReach, onlyOther);
    return Change{at_, *other, there ? there->distance : 0.0f};
}

void LaneRoute::extend(float metres) {
    while (!ended_ && length_ < metres) {
        const LaneGraph::Lane& lane = graph_.lane(lane_);
        const float end = change_ ? change_->at : lane.length;
        const float wanted = metres - length_;
        // Stopping mid-lane leaves the planned move in place for the next call. An exact fit goes
        // on below and enters the next lane.
        if (end - at_ > wanted) {
            push(lane_, at_, at_ + wanted);
            at_ += wanted;
            return;
        }
        push(lane_, at_, end);
        if (change_) {
            lane_ = change_->to;
            at_ = change_->toAt;
            // The driver is not asked again, so one choice cannot set off a chain of moves; a lane
            // that ends still forces one.
            enter(false);
        } else if (lane.successors.empty()) {
            ended_ = true;
        } else {
            const std::size_t pick = choices_.successor ? choices_.successor(lane) : 0;
            // An index too high takes the last successor: 7 of 3 gives 2.
            lane_ = lane.successors[std::min(pick, lane.successors.size() - 1)];
            at_ = 0;
            enter(true);
        }
    }
}

void LaneRoute::push(LaneId lane, float from, float to) {
    if (to > from) {
        // Repeated calls grow one stretch: 0 to 40, then 40 to 70, becomes 0 to 70.
        if (!stretches_.empty() && stretches_.back().lane == lane && stretches_.back().to == from) {
            stretches_.back().to = to;
        } else {
            stretches_.push_back({lane, from, to});
            starts_.push_back(length_);
        }
    }
    length_ += std::max(0.0f, to - from);
}

std::pair<std::size_t, float> LaneRoute::locate(float metres) const {
    if (stretches_.empty()) return {0, at_};
    // A shared boundary belongs to the later stretch: with starts 0 and 40, 40 m gives index 1.
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), metres);
    const std::size_t index = after == starts_.begin() ? 0 : static_cast<std::size_t>(after - starts_.begin()) - 1;
    const Stretch& s = stretches_[index];
    return {index, std::clamp(s.from + (metres - starts_[index]), s.from, s.to)};
}

bool LaneRoute::movesAcrossAfter(std::size_t index) const {
    if (index + 1 >= stretches_.size()) return false;
    const Stretch& here = stretches_[index];
    const Stretch& next = stretches_[index + 1];
    const auto& successors = graph_.lane(here.lane).successors;
    // Going on to a successor leaves at the lane's full length and enters at 0, so anything else
    // is a move across.
    return next.from > 0 || here.to < graph_.lane(here.lane).length ||
           std::find(successors.begin(), successors.end(), next.lane) == successors.end();
}

LanePose LaneRoute::pose(float metres) const {
    if (stretches_.empty()) return graph_.pose(lane_, at_);
    const auto [index, distance] = locate(metres);
    return graph_.pose(stretches_[index].lane, distance);
}

}  // namespace freerun
