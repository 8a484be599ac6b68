#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Vec3.h"
#include "platform/world/LaneGrid.h"

namespace freerun {

class OpenDriveNetwork;

/// A lane's index in its graph.
using LaneId = std::uint32_t;

/// The kinds of lane a car drives along.
enum class LaneType { driving, entry, exit, onRamp, offRamp, connectingRamp };

/// Where a car stands on a lane and which way it faces, in the world.
struct LanePose {
    /// On the lane's centre line, on the deck.
    Vec3 position;
    /// Along the direction of travel, following the climb.
    Vec3 forward{0, 0, 1};
    /// Across the (banked) deck, to the right of travel.
    Vec3 right{1, 0, 0};
    /// The deck's normal.
    Vec3 up{0, 1, 0};
    /// The world yaw of `forward`: 0 along +z, 90 along +x.
    float yawDegrees = 0;
};

/// A point's place relative to the lane found nearest to it.
struct LanePoint {
    LaneId lane = 0;
    /// Along the lane from its start, metres.
    float distance = 0;
    /// Across it from the centre line, positive to the right of travel.
    float offset = 0;
    /// From the point to the lane's surface (zero for a point on the deck within the lane).
    float gap = 0;
};

/// The network as the rest of the game sees it: directed lanes that cars drive, each with its own
/// length measured along its centre line, linked to the lanes they lead to and lie beside.
/// Distances run from each lane's start in its direction of travel. Built once, then only read,
/// so threads may share it.
class LaneGraph {
public:
    enum class Side { left, right };

    struct Lane {
        LaneId id = 0;
        /// Where the lane comes from, for messages and the road debug view: the road's id, the
        /// section's index along the road and the lane's number in it.
        std::string road;
        int section = 0;
        int number = 0;
        /// The junction the lane runs through; empty outside junctions.
        std::string junction;
        LaneType type = LaneType::driving;
        /// Metres along the centre line: in a bend the outer lanes are longer.
        float length = 0;
        /// Metres per second; zero where the network sets none.
        float speedLimit = 0;
        /// The lanes traffic may go on to from the end, and come from at the start.
        std::vector<LaneId> successors, predecessors;
        /// The lanes beside it in the same direction, as a driver sees them.
        std::optional<LaneId> left, right;
    };

    LaneGraph() = default;

    const std::vector<Lane>& lanes() const { return lanes_; }
    const Lane& lane(LaneId id) const { return lanes_[id]; }
    /// The lane `number` of section `section` of road `road`, if cars drive it.
    std::optional<LaneId> find(const std::string& road, int section, int number) const;

    /// The pose `distance` along lane `id` (held to its ends).
    LanePose pose(LaneId id, float distance) const;
    /// The lane's width `distance` along it.
    float width(LaneId id, float distance) const;
    /// Whether the marks let a car `distance` along lane `id` change to its neighbour on `side`;
    /// false where there is no neighbour.
    bool canChange(LaneId id, Side side, float distance) const;
    /// The lane whose deck lies nearest `point` in 3D, counting the height (a point on a lower
    /// deck finds the lower deck's lanes, not the ones above), if one lies within `within`
    /// metres.
    std::optional<LanePoint> nearest(Vec3 point, float within = 50) const;
    /// The same among the lanes `accept` takes (those whose traffic runs a car's way, say).
    std::optional<LanePoint> nearest(Vec3 point, float within, const std::function<bool(LaneId)>& accept) const;

private:
    friend class LaneGraphBuilder;

    struct Sample {
        Vec3 position, right, up;
        float distance = 0, halfWidth = 0;
        /// The lane it lies on, so a nearest-lane query needs nothing but the samples it measures.
        LaneId lane = 0;
    };
    /// Whether a change across one border is allowed, from road s on.
    struct ChangeRule {
        double from = 0;
        bool allowed = true;
    };
    /// Where a lane lies on its road.
    struct Track {
        std::size_t road = 0, section = 0;
        bool alongS = true;
        /// Its samples, in the direction of travel: [first, first + count) in `samples_`.
        std::size_t first = 0, count = 0;
        std::vector<ChangeRule> changeLeft, changeRight;
    };

    /// The lane's samples, in the direction of travel.
    std::span<const Sample> samples(const Track& track) const { return {samples_.data() + track.first, track.count}; }
    /// The road's s `distance` along a lane.
    double sAt(const Track& track, float distance) const;
    /// `nearest` among the lanes `accept(LaneId)` takes.
    template <typename Accept>
    std::optional<LanePoint> nearestAccepted(Vec3 point, float within, const Accept& accept) const;

    std::shared_ptr<const OpenDriveNetwork> network_;
    std::vector<Lane> lanes_;
    std::vector<Track> tracks_;
    /// Every lane's samples, lane after lane; a sample's index is the grid's name for the piece
    /// from it to the next.
    std::vector<Sample> samples_;
    /// The road's s at each sample, kept apart so the samples a query reads stay small.
    std::vector<double> stations_;
    std::map<std::tuple<std::string, int, int>, LaneId> byPlace_;
    LaneGrid grid_;
};

}  // namespace freerun
