#pragma once

#include "platform/core/Behaviour.h"
#include "script/run/Trush/EarlierDriveTuning.h"
#include "script/run/Trush/TouchButtons.h"

namespace freerun {

class Rigidbody;

/// A touch controller without a steering value: while a turn button is held the car turns at a
/// fixed, sine-eased rate.
class DRIVE3touch final : public Behaviour<DRIVE3touch>,
                          public EarlierDriveTuning,
                          public TouchButtons {
public:
    static const FieldTable& fields();

    /// The ease's inputs; the turn rate is StrSensitive × SineInOut(time, totalTime, min, max).
    float time = 1;
    float totalTime = 60;
    float min = 0;
    float max = 10;
    float StrSensitive = 0.1f;

protected:
    void onStart() override;
    void onStep() override;

private:
    Ref<Rigidbody> rb;
};

}  // namespace freerun
