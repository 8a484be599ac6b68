#pragma once

#include <cstdint>
#include <optional>

#include "platform/traffic/IntelligentDriver.h"
#include "platform/world/LaneGraph.h"

namespace freerun {

/// One car of the traffic flow: where it is on the lane graph, how fast it goes, how its driver
/// drives, and what it is doing (changing lanes, signalling, standing after a knock).
struct FlowCar {
    std::uint32_t id = 0;
    LaneId lane = 0;
    /// Metres along `lane` to the middle of the car.
    float distance = 0;
    float speed = 0;
    float acceleration = 0;
    IntelligentDriver driver;
    /// The speed the driver likes, as a share of each road's limit.
    float speedShare = 1;
    float length = 4.5f;
    float width = 1.8f;
    /// While changing lanes: the lane it leaves, and how far across it is (0..1); the car takes
    /// up both lanes until it is over.
    std::optional<LaneId> changingFrom;
    float changeProgress = 0;
    /// −1 left, 0 off, +1 right: the indicator, before and during a change.
    int signal = 0;
    /// A lane beside it the driver means to take (an exit), and the lane beside it last weighed.
    std::optional<LaneId> wantedLane;
    std::optional<LaneId> weighedExit;
    /// Seconds spent wanting to change and finding no gap; the driver grows bolder as it waits.
    float waited = 0;
    /// Seconds until the driver next weighs a lane change.
    float nextLook = 0;
    /// The car waiting beside it that the driver brakes to let in; zero for none.
    std::uint32_t lettingIn = 0;
    /// Hit by the player: it stands until the player has gone.
    bool knocked = false;
    float knockedFor = 0;

    /// Whether its brake lamps are lit.
    bool braking() const { return acceleration < -0.6f; }
};

}  // namespace freerun
