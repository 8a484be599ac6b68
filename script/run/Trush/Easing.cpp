#include "script/run/Trush/Easing.h"

#include <cmath>

namespace freerun {

float Easing::SineInOut(float t, float totaltime, float min, float max) {
    // Single precision on purpose: the turn was tuned against this π.
    constexpr float pi = 3.1415927f;
    return min + (std::cos(t * pi / totaltime) - 1) * ((max - min) * -0.5f);
}

}  // namespace freerun
