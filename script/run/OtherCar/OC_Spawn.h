#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace freerun {

/// On a trigger volume by the road: when a contact with a collider on an object tagged "OC_Spawn"
/// begins, switches its eight traffic cars on, in order.
class OC_Spawn final : public Behaviour<OC_Spawn> {
public:
    static const FieldTable& fields();

protected:
    void onTriggerEnter(Collider& other) override;

private:
    Ref<GameObject> otherCar1;
    Ref<GameObject> otherCar2;
    Ref<GameObject> otherCar3;
    Ref<GameObject> otherCar4;
    Ref<GameObject> otherCar5;
    Ref<GameObject> otherCar6;
    Ref<GameObject> otherCar7;
    Ref<GameObject> otherCar8;
};

}  // namespace freerun
