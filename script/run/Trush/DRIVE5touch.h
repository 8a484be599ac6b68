#pragma once

#include "platform/core/Behaviour.h"
#include "script/run/Trush/EarlierDriveTuning.h"
#include "script/run/Trush/TouchButtons.h"

namespace freerun {

class Rigidbody;

/// A touch controller with a steering value: the left and right buttons wind it up, it unwinds
/// on its own, and the car turns by it once per physics step.
class DRIVE5touch final : public Behaviour<DRIVE5touch>,
                          public EarlierDriveTuning,
                          public TouchButtons {
public:
    static const FieldTable& fields();

    /// Degrees of turn per physics step at a steering value of 1.
    float StrSnsitive = 10;

protected:
    void onStart() override;
    void onStep() override;

private:
    Ref<Rigidbody> rb;
    /// Positive steers right.
    float axisValue = 0;
};

}  // namespace freerun
