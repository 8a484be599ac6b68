#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Vec3.h"
#include "platform/world/LaneGraph.h"

namespace freerun {

/// Glides its object (the title's camera) along the expressway as a car would drive it: from the
/// lane nearest `from`, `speed` metres a second, `height` metres over the deck, looking at the
/// lane `lookAhead` metres on, taking a successor at random at each split. It waits, standing
/// still, until a road network with lanes is in the open scenes (the title's backdrop comes
/// later than its first frame).
class RoadGlide final : public Behaviour<RoadGlide> {
public:
    static const FieldTable& fields();

    Vec3 from{};
    float speed = 24;
    float height = 5;
    float lookAhead = 45;
    /// Seconds the view takes to come round to a new direction: the higher, the smoother.
    float steadiness = 0.6f;

    /// Whether it has found the lanes and glides.
    bool gliding() const { return lanes_ != nullptr; }

protected:
    /// Per frame, on unscaled time.
    void onFrame() override;

private:
    /// The point `ahead` metres on from where it is, along the lanes it will take.
    Vec3 pointAhead(float ahead) const;
    bool findLanes();

    const LaneGraph* lanes_ = nullptr;
    LaneId lane_ = 0, next_ = 0;
    float distance_ = 0;
    bool placed_ = false;
};

}  // namespace freerun
