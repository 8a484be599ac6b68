#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

/// Leaves exactly one of the four car models active: the one the selection screen saved, and
/// then whichever the Q, W, E and R keys pick during the run.
class CarSelect final : public Behaviour<CarSelect> {
public:
    static const FieldTable& fields();

    Ref<GameObject> NA1;
    Ref<GameObject> T964;
    Ref<GameObject> FC;
    Ref<GameObject> GC8;

protected:
    void onStart() override;
    void onStep() override;

private:
    /// Makes `car` the one active model, switching GC8, FC, NA1 and T964 in that order.
    void activate(const Ref<GameObject>& car);

    float CarSele = 0;
};

}  // namespace freerun
