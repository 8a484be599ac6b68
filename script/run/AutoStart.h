#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

class Rigidbody;

/// Rolls the car forward on its own for the first `CountSec` seconds of the run, then hands it to
/// the DRIVE1 controller beside it.
class AutoStart final : public Behaviour<AutoStart> {
public:
    static const FieldTable& fields();

    float f_force = 0;
    /// The push stops at this speed, in m/s.
    float MaxSpeed = 0;
    /// Seconds of game time before the player takes over.
    float CountSec = 0;

protected:
    void onStart() override;
    void onFrame() override;

private:
    /// Ends the push and enables DRIVE1; run once, by the delayed call from onStart.
    void DelayMethod();

    Ref<Rigidbody> rb;
};

}  // namespace freerun
