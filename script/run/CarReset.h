#pragma once

#include <optional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/world/LaneGraph.h"
#include "script/run/TrafficPositions.h"

namespace freerun {

class RoadNetwork;
class Rigidbody;

/// Puts the player's car back on the road: Backspace (or the controller's Y) sets it on the lane
/// it was last on, where it left it (on the nearest lane running its way if it never was on one),
/// upright, facing along the lane, at a standstill, a little above the deck so it settles, and
/// moved on along the lane until no traffic car is within `clearance` metres. It never lands on
/// the other carriageway: the lanes it takes run the car's way. While the car is off the deck the
/// warning is shown, naming the key.
class CarReset final : public Behaviour<CarReset> {
public:
    static const FieldTable& fields();

    Ref<RoadNetwork> network;
    /// Shown while the car is off the deck.
    Ref<GameObject> warning;
    float clearance = 30;
    /// Metres above the deck the car is set down at.
    float lift = 0.6f;

    void Reset();

    /// Where a car at `position` facing `forward` goes back to on `lanes`, kept `clearance` from
    /// every car in `traffic`; none without a lane nearby.
    std::optional<LanePose> spotFor(const LaneGraph& lanes, Vec3 position, Vec3 forward,
                                    const std::vector<Vec3>& traffic) const;

protected:
    void onStart() override;
    /// Per step: which lane the car is on, and whether it has left the deck.
    void onStep() override;
    void onFrame() override;

private:
    const LaneGraph* lanes() const;
    Rigidbody* car();

    Ref<Rigidbody> car_;
    std::optional<LanePoint> last_;
    float offDeckFor_ = 0;
    bool backspaceWasDown_ = false;
    TrafficPositions traffic_;
};

}  // namespace freerun
