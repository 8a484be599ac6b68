#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "script/run/OtherCar/TrafficGroup.h"

namespace freerun {

/// On a trigger volume by the road: when a contact with a collider on an object tagged "OC_Spawn"
/// begins, switches its eight traffic cars on, in order.
class OC_Spawn final : public Behaviour<OC_Spawn>, public TrafficGroup {
public:
    static const FieldTable& fields();

protected:
    void onTriggerEnter(Collider& other) override;
};

}  // namespace freerun
