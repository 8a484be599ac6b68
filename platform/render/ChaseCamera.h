#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

/// Keeps its camera behind and above the player's car (the active object tagged "Player"),
/// looking along the car's heading. It follows after the frame's physics, so it sees where the
/// car is this frame.
class ChaseCamera final : public Behaviour<ChaseCamera> {
public:
    static const FieldTable& fields();

    /// Metres behind the car, and above its origin.
    float distance = 8;
    float height = 3;
    /// Degrees the view looks down.
    float pitch = 10;

protected:
    void onFrame() override;

private:
    /// The car followed, found again when it is switched off or gone.
    Ref<GameObject> target_;
};

}  // namespace freerun
