#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace freerun {

/// Shows and hides the brake lamps of all four car models at once, whichever car is driven.
class BlakeLamp final : public Behaviour<BlakeLamp> {
public:
    static const FieldTable& fields();

    /// Rear lamp objects of the FC, GC8, T964 and NA1 cars.
    Ref<GameObject> FC_RLamp;
    Ref<GameObject> GC8_RLamp;
    Ref<GameObject> T964_RLamp;
    Ref<GameObject> NA1_RLamp;

    /// Shows all four lamps.
    void LampON();
    /// Hides all four lamps.
    void LampOFF();

private:
    void setLamps(bool on);
};

}  // namespace freerun
