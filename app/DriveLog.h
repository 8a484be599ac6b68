#pragma once

#include <optional>
#include <string>

#include "platform/core/Vec3.h"

namespace freerun {

class Engine;

/// What the player's car does on a drive, watched frame by frame: which car, how far it went
/// and how fast, and how much traffic is about.
class DriveLog {
public:
    /// Looks at the active car (the active rigid body tagged "Player") once a frame.
    void watch(const Engine& engine);

    /// The car driven now, or empty.
    const std::string& car() const { return car_; }
    /// Metres covered on the road; a car put at another start jumps there without covering it.
    double distance() const { return distance_; }
    double speedKmh() const { return speedKmh_; }
    double topSpeedKmh() const { return topSpeedKmh_; }
    /// Traffic cars (moving on their tracks) within `radius` metres of the car now.
    int trafficWithin(const Engine& engine, float radius) const;

private:
    std::string car_;
    std::optional<Vec3> last_;
    double distance_ = 0;
    double speedKmh_ = 0;
    double topSpeedKmh_ = 0;
};

}  // namespace freerun
