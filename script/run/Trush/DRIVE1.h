#pragma once

#include "platform/core/Behaviour.h"
#include "script/run/Trush/EarlierDriveTuning.h"

namespace freerun {

class Rigidbody;

/// The first keyboard controller: Space drives, the arrow keys turn the car by the horizontal
/// axis, and the velocity swings back to the facing without touching its vertical part.
class DRIVE1 final : public Behaviour<DRIVE1>, public EarlierDriveTuning {
public:
    static const FieldTable& fields();

    float WhMaxAngle = 0;

protected:
    void onStart() override;
    void onStep() override;

private:
    Ref<Rigidbody> rb;
};

}  // namespace freerun
