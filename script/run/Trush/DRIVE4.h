#pragma once

#include "platform/core/Behaviour.h"
#include "script/run/Trush/EarlierDriveTuning.h"

namespace freerun {

class Rigidbody;

/// A keyboard controller with a steering value: the arrow keys wind it up and it unwinds on its
/// own; the car turns by it once per physics step.
class DRIVE4 final : public Behaviour<DRIVE4>, public EarlierDriveTuning {
public:
    static const FieldTable& fields();

    /// Degrees of turn per physics step at a steering value of 1.
    float WhMaxAngle = 0;

protected:
    void onStart() override;
    void onStep() override;

private:
    Ref<Rigidbody> rb;
    /// Positive steers right.
    float axisValue = 0;
};

}  // namespace freerun
