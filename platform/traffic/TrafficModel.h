#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Vec3.h"
#include "platform/traffic/FlowCar.h"
#include "platform/world/LaneGraph.h"

namespace freerun {

/// Something on the lanes the flow must keep clear of but does not drive: the player's car, a
/// car of the authored traffic. Where it stands on a lane and how fast it goes along it.
struct LaneObstacle {
    LaneId lane = 0;
    float distance = 0;
    float speed = 0;
    float length = 4.5f;
};

/// The traffic flow on a lane graph: cars that follow the car ahead by the Intelligent Driver
/// Model and change lanes by MOBIL (to pass slower cars, to take an exit they chose, to leave a
/// lane that ends), each step ballistic and never backwards. Every lane keeps its cars in order
/// of distance, so a car finds the one ahead and behind without looking at the others. Pure
/// logic on the graph: the engine side places the cars' bodies.
class TrafficModel {
public:
    /// `random(n)` gives a uniform integer in [0, n): the game's one seeded source.
    TrafficModel(const LaneGraph& lanes, std::function<int(int)> random);

    struct Settings {
        /// Seconds a lane change takes.
        float changeTime = 3;
        /// MOBIL: how much the driver weighs what the change costs others, the gain it needs,
        /// the pull towards the kerb side, and the braking it will ask of the car it cuts in on.
        float politeness = 0.3f;
        float changeThreshold = 0.2f;
        float keepRightBias = 0.25f;
        float safeBraking = 4;
        /// How much bolder a driver waiting to leave an ending lane grows each second (m/s²).
        float impatience = 1.5f;
        /// The share of drivers who take an exit they pass.
        float exitShare = 0.3f;
        /// Metres a driver looks ahead along its lanes for the car in front.
        float lookAhead = 250;
    };
    Settings settings;

    const LaneGraph& lanes() const { return lanes_; }
    const std::vector<FlowCar>& cars() const { return cars_; }
    const FlowCar* car(std::uint32_t id) const;

    /// Puts a car on `lane` at `distance` doing `speed`; none if it would stand within the
    /// minimum gap of another car or an obstacle.
    std::optional<std::uint32_t> add(LaneId lane, float distance, float speed, const IntelligentDriver& driver,
                                     float speedShare, float length);
    void remove(std::uint32_t id);
    /// The car stops where it is and stays until `knocked` is cleared.
    void knock(std::uint32_t id, bool knocked);

    /// Moves the flow on `dt` seconds past `obstacles`.
    void step(float dt, const std::vector<LaneObstacle>& obstacles);

    /// Where a car is drawn: on its lane, or between its two lanes while it changes.
    LanePose poseOf(const FlowCar& car) const;
    /// The gap from the back of `car` to the front of whatever is ahead of it on its path, and
    /// how fast that goes; none within the look-ahead.
    struct Ahead {
        float gap;
        float speed;
    };
    std::optional<Ahead> aheadOf(const FlowCar& car) const;

private:
    struct Entry {
        std::uint32_t index;  // into cars_, or into obstacles_ when `obstacle`
        bool obstacle;
        float distance;       // along this lane
        float length;
        float speed;
    };

    void rebuildLanes();
    /// What is on `lane` ahead of `distance` (beyond `after`), looking on along the path.
    std::optional<Ahead> leaderOn(LaneId lane, float distance, float halfLength, std::uint32_t self, float limit) const;
    /// The nearest car behind `distance` on `lane`, with its gap to a car of `halfLength` there.
    const FlowCar* followerOn(LaneId lane, float distance, float halfLength, float& gap) const;
    /// Whether anything on `lane` but car `self` comes within `gap` of a car of `halfLength` at
    /// `distance`, before, beside or after it.
    bool crowded(LaneId lane, float distance, float halfLength, float gap, std::uint32_t self) const;
    float accelerationOf(const FlowCar& car, const std::optional<Ahead>& ahead) const;
    /// The nearest car ahead in a lane beside that waits, signalling, to come into `car`'s way,
    /// and how far ahead it is: a driver who can brake for it comfortably lets it in.
    struct Waiting {
        Ahead ahead;
        std::uint32_t car;
    };
    std::optional<Waiting> waitingBeside(const FlowCar& car) const;
    /// Metres along the way car `self` will take from `distance` on `lane` to where that way
    /// ends (the usable end of a lane that leads nowhere); infinity if it runs on past `horizon`.
    float toDeadEnd(LaneId lane, float distance, std::uint32_t self, float horizon) const;
    /// How many changes towards `side` take car `self`, `distance` along `lane`, from a way that
    /// ends `toEnd` ahead onto one that runs on at least `endingUrgency` further; zero if none do.
    int changesOut(LaneId lane, float distance, int side, std::uint32_t self, float toEnd) const;
    void considerChange(FlowCar& car);
    /// Moves a car on, at most `room.gap` metres, and then no faster than `room.speed`.
    void advance(FlowCar& car, float dt, const Ahead& room);
    float mapped(LaneId from, LaneId to, float distance) const;

    const LaneGraph& lanes_;
    std::function<int(int)> random_;
    /// How far along each lane a car may go: its end, or on a lane that leads nowhere the point
    /// where it narrows below a car's width, so no car waits half across the lane beside it.
    std::vector<float> usable_;
    std::vector<FlowCar> cars_;
    std::vector<LaneObstacle> obstacles_;
    std::vector<Ahead> room_;
    std::vector<std::vector<Entry>> onLane_;
    /// Whether a car on the lane signals to leave it: the drivers beside may let it in.
    std::vector<char> waitingOn_;
    std::uint32_t nextId_ = 1;
};

}  // namespace freerun
