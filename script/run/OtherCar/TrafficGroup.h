#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace freerun {

/// The eight traffic cars a spawn volume switches on, in field order.
class TrafficGroup {
protected:
    /// Lists the eight car fields, each one required, in a component's field table.
    template <class Builder>
    static void listCars(Builder& t) {
        t.field("otherCar1", &TrafficGroup::otherCar1).required()
            .field("otherCar2", &TrafficGroup::otherCar2).required()
            .field("otherCar3", &TrafficGroup::otherCar3).required()
            .field("otherCar4", &TrafficGroup::otherCar4).required()
            .field("otherCar5", &TrafficGroup::otherCar5).required()
            .field("otherCar6", &TrafficGroup::otherCar6).required()
            .field("otherCar7", &TrafficGroup::otherCar7).required()
            .field("otherCar8", &TrafficGroup::otherCar8).required();
    }
    /// A car that is on already stays as it is, its cart where it was.
    void switchOn() {
        for (Ref<GameObject>* car : {&otherCar1, &otherCar2, &otherCar3, &otherCar4, &otherCar5, &otherCar6,
                                     &otherCar7, &otherCar8})
            (*car)->setActive(true);
    }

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
