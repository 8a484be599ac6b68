/*
 * Moves a steering value owned by the caller by dt a call, towards either bound or 0, and stops it
 * there.
 */
#include "script/run/SteeringValue.h"

namespace freerun {

void SteeringValue::right(float& value, float bound, float dt) {
    value += dt;
    // From -0.5 with dt 0.1: -0.4, still not past 0, so -0.3.
    if (value <= 0) value += dt;
    if (value >= bound) value = bound;
}

void SteeringValue::left(float& value, float bound, float dt) {
    value -= dt;
    if (value > 0) value -= dt;
    if (value <= -bound) value = -bound;
}

void SteeringValue::centre(float& value, float dt) {
    if (value > 0) {
        value -= dt;
        if (value <= 0) value = 0;
    } else if (value < 0) {
        value += dt;
        if (value >= 0) value = 0;
    }
}

}  // namespace freerun
