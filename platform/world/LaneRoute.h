#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/world/LaneGraph.h"

namespace freerun {

/// A way through a lane graph as a car drives it: on along a lane, from its end on to a
/// successor, and across to a neighbour beside it, either where the driver chooses or where the
/// lane ends with nowhere to go (a merge's taper). It is laid out ahead as far as it is asked to,
/// lane by lane, and read by metres along it from where it began.
class LaneRoute {
public:
    /// A stretch of one lane the way runs along, `from` to `to` metres from the lane's start.
    struct Stretch {
        LaneId lane = 0;
        float from = 0, to = 0;
    };

    /// What a driver does on coming to a lane: stays in it or moves across to a neighbour.
    enum class Move { stay, left, right };

    /// How a driver picks a way. Either may be left empty: the driver then stays in lane and
    /// takes the first successor.
    struct Choices {
        /// Asked once for each lane the way comes to from behind (the first included, not one it
        /// has just moved across into).
        std::function<Move(LaneId)> move;
        /// At the end of a lane with several successors, the index of the one to go on to.
        std::function<std::size_t(const LaneGraph::Lane&)> successor;
    };

    /// A move across is made where the marks allow it and the lane moved into is at least this
    /// wide, so that a car never moves into a lane still opening from nothing.
    static constexpr float changeWidth = 2.5f;

    /// The way from `distance` along `lane`.
    LaneRoute(const LaneGraph& graph, LaneId lane, float distance, Choices choices = {});

    /// Lays the way out until it runs `metres` in all, or as far as it goes.
    void extend(float metres);
    /// The stretches laid out so far, in order; the way moves across a lane change where a
    /// stretch ends short of its lane's end.
    const std::vector<Stretch>& stretches() const { return stretches_; }
    /// Metres laid out so far.
    float length() const { return length_; }
    /// Whether the way has come to a lane with nothing to go on to and no neighbour to move to.
    bool ended() const { return ended_; }
    /// Where the way is `metres` along it (held to what is laid out): the stretch's index and
    /// the distance along its lane.
    std::pair<std::size_t, float> locate(float metres) const;
    /// The pose `metres` along the way.
    LanePose pose(float metres) const;
    /// Metres along the way at which stretch `index` begins.
    float startOf(std::size_t index) const { return starts_[index]; }
    /// Whether the way moves across from stretch `index` into the next one rather than going on
    /// to a successor.
    bool movesAcrossAfter(std::size_t index) const;
    const LaneGraph& graph() const { return graph_; }

private:
    /// A move across the way will make on the lane it is on.
    struct Change {
        /// Where along the lane it is on, and where along the lane it moves into.
        float at = 0;
        LaneId to = 0;
        float toAt = 0;
    };

    /// Settles what the way does on the lane it has come to: `ask` the driver, and move across
    /// to a neighbour that goes on if the lane ends.
    void enter(bool ask);
    /// Where ahead on the current lane the way can move across to its neighbour on `side`: the
    /// first place the marks allow and the neighbour is wide enough; `forced` takes the first
    /// place wide enough, or the next metre, when the marks allow none.
    std::optional<Change> placeToMove(Move side, bool forced) const;
    void push(LaneId lane, float from, float to);

    const LaneGraph& graph_;
    Choices choices_;
    std::vector<Stretch> stretches_;
    std::vector<float> starts_;
    float length_ = 0;
    bool ended_ = false;
    /// The lane the way is on and where along it the next stretch begins.
    LaneId lane_;
    float at_;
    std::optional<Change> change_;
};

}  // namespace freerun
