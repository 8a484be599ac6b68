#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace freerun {

class Rigidbody;

/// Frees a stalled computer car: at or below one speed it turns the car on the spot by a fixed
/// angle per physics step, and at or below another it pushes the car along its facing.
class AI_rotate final : public Behaviour<AI_rotate> {
public:
    static const FieldTable& fields();

private:
    Ref<Rigidbody> rb;
    // Degrees per physics step about the car's own up axis; positive turns clockwise from above.
    float MaxHundle = 0;
    // Speeds in m/s at or below which the car is turned, and pushed.
    float BottomSpeed = 0;
    float BottomSpeed2 = 0;

public:
    /// Push strength along the facing, times the step time, as an acceleration; negative backs up.
    float BackSpeed = 0;

protected:
    void onStart() override;
    void onStep() override;

private:
    // Authored with the component but never used.
    Vec3 lastPos{};
    Vec3 latestPos{};
};

}  // namespace freerun
