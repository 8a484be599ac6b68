/*
 * Computes a stateless easing curve; t is not clamped to its range.
 */
#include "script/run/Ease.h"

namespace freerun {

float Ease::QuintOut(float t, float totaltime, float min, float max) {
    float u = t / totaltime - 1;
    return (max - min) * (u * (u * (u * (u * u))) + 1) + min;
}

}  // namespace freerun
