/*
 * Switches four lamp objects together: both operations pass through one helper, so the lamps
 * cannot end up in different states by way of this class.
 */
#include "script/run/BlakeLamp.h"

namespace freerun {

const FieldTable& BlakeLamp::fields() {
    static const FieldTable table = FieldTable::of<BlakeLamp>("BlakeLamp", [](auto& t) {
        t.field("FC_RLamp", &BlakeLamp::FC_RLamp).required()
            .field("GC8_RLamp", &BlakeLamp::GC8_RLamp).required()
            .field("T964_RLamp", &BlakeLamp::T964_RLamp).required()
            .field("NA1_RLamp", &BlakeLamp::NA1_RLamp).required()
            .op("LampON", &BlakeLamp::LampON)
            .op("LampOFF", &BlakeLamp::LampOFF);
    });
    return table;
}

void BlakeLamp::LampON() { setLamps(true); }

void BlakeLamp::LampOFF() { setLamps(false); }

// No lamp is checked for null here; the field table marks all four as required.
void BlakeLamp::setLamps(bool on) {
    FC_RLamp->setActive(on);
    GC8_RLamp->setActive(on);
    T964_RLamp->setActive(on);
    NA1_RLamp->setActive(on);
}

}  // namespace freerun
