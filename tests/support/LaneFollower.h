#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "platform/world/LaneRoute.h"

namespace freerun {
class TrafficFlow;
}

namespace freerun::test {

/// A test driver of the player's car in a run scene, on the real controls: it presses and lets go
/// of the on-screen LEFT and RIGHT buttons to steer for the point `lookAhead` metres on along its
/// way through the lanes, and of GO and BRAKE to hold 150 km/h on main lines and 60 km/h on ramps
/// (lanes of type connectingRamp), easing off ahead of a ramp in time to enter it at that speed.
/// Its way starts on the lane under the car and goes on as `choices` pick (see LaneRoute). Run
/// one physics step a frame (frames of 0.02 s), calling `drive` before each.
class LaneFollower {
public:
    static constexpr float lookAhead = 20;
    static constexpr float mainSpeed = 150 / 3.6f, rampSpeed = 60 / 3.6f;
    /// The most it slows down by on its own, m/s², when a ramp lies ahead.
    static constexpr float easing = 2.5f;

    LaneFollower(Engine& engine, const LaneGraph& graph, GameObject& car, LaneRoute::Choices choices = {});
    ~LaneFollower();

    /// Reads where the car is and holds the buttons for the next frame.
    void drive();
    /// Lets go of every button.
    void letGo();
    /// From now on it also keeps its distance from the traffic flow's cars ahead in its lane,
    /// slowing and stopping behind them as a driver would, rather than pressing on into them.
    void keepBehind(const TrafficFlow& traffic) { traffic_ = &traffic; }

    /// Metres along its way the car has come.
    float travelled() const { return travelled_; }
    const LaneRoute& route() const { return route_; }
    /// The lane of the way the car is on, and how far the car's origin is off its centre line
    /// (positive to the right).
    LaneId lane() const;
    float offset() const { return offset_; }
    /// Whether it is easing into a lane: within `changeLength` metres of where it set off (from
    /// wherever the car stood across its lane), or of where its way moved across.
    bool movingAcross() const;
    static constexpr float changeLength = 150;
    /// The speed it holds the car to here, m/s.
    float targetSpeed() const { return target_; }
    /// The speed the lane it is on asks for.
    float laneSpeed() const;

private:
    void locate();
    void steer();
    void pedal();
    void hold(const char* button, bool on);

    Engine& engine_;
    const LaneGraph& graph_;
    GameObject& car_;
    LaneRoute route_;
    std::size_t stretch_ = 0;
    float travelled_ = 0, offset_ = 0, target_ = 0;
    float lastYaw_ = 0;
    const TrafficFlow* traffic_ = nullptr;
    bool held_[4] = {};
};

}  // namespace freerun::test
