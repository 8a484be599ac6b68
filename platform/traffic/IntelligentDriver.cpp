/*
 * Gives the acceleration of one driver behind another, and the steady state where it is zero: gap
 * from speed directly, speed from gap by searching that same formula.
 */
#include "platform/traffic/IntelligentDriver.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace freerun {

namespace {
// The exponent of the free-road term: how sharply the driver eases off near the desired speed.
constexpr float freeRoadExponent = 4;
}  // namespace

float IntelligentDriver::acceleration(float speed, float gap, float leaderSpeed) const {
    const float v0 = std::max(desiredSpeed, 0.1f);
    const float freeRoad = 1 - std::pow(std::max(speed, 0.0f) / v0, freeRoadExponent);
    float interaction = 0;
    if (std::isfinite(gap)) {
        const float closing = speed - leaderSpeed;
        // At equal speeds of 20 the defaults want 2.5 + 28 = 30.5 m; a leader pulling away can't
        // bring this below minimumGap.
        const float wanted = minimumGap + std::max(0.0f, speed * timeHeadway +
                                                            speed * closing / (2 * std::sqrt(maxAcceleration * comfortableBraking)));
        // Touching or overlapping cars would otherwise divide by zero or square a negative gap
        // into mild braking.
        const float g = std::max(gap, 0.01f);
        interaction = (wanted / g) * (wanted / g);
    }
    return std::max(-hardestBraking, maxAcceleration * (freeRoad - interaction));
}

float IntelligentDriver::equilibriumGap(float speed) const {
    const float v0 = std::max(desiredSpeed, 0.1f);
    // Staying just below v0 keeps the root above zero.
    const float v = std::clamp(speed, 0.0f, v0 * 0.999f);
    return (minimumGap + v * timeHeadway) / std::sqrt(1 - std::pow(v / v0, freeRoadExponent));
}

float IntelligentDriver::equilibriumSpeed(float gap) const {
    if (gap <= minimumGap) return 0;
    float lo = 0, hi = desiredSpeed * 0.999f;
    // Halving works because the equilibrium gap grows with speed.
    for (int i = 0; i < 40; ++i) {
        const float mid = (lo + hi) / 2;
        (equilibriumGap(mid) < gap ? lo : hi) = mid;
    }
    return lo;
}

}  // namespace freerun
