#pragma once

#include <functional>
#include <vector>

#include "platform/world/LaneGraph.h"

namespace freerun::test {

/// Places along a lane and on through its successors, `step` metres apart, as a car drives it;
/// `next` picks the successor at each lane's end (the first, unless it says otherwise).
inline std::vector<LanePose> walkLanes(const LaneGraph& graph, LaneId lane, float from, float metres, float step,
                                       const std::function<LaneId(const LaneGraph::Lane&)>& next = nullptr) {
    std::vector<LanePose> out;
    float at = from;
    for (float gone = 0; gone <= metres; gone += step, at += step) {
        while (at > graph.lane(lane).length) {
            const auto& here = graph.lane(lane);
            if (here.successors.empty()) return out;
            at -= here.length;
            lane = next ? next(here) : here.successors.front();
        }
        out.push_back(graph.pose(lane, at));
    }
    return out;
}

}  // namespace freerun::test
