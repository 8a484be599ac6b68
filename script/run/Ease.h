#pragma once

namespace freerun {

/// Easing curves for values that should settle rather than stop dead.
class Ease {
public:
    /// Quintic ease-out from `min` at t = 0 to `max` at t = `totaltime`:
    /// (max − min) × (u⁵ + 1) + min with u = t / totaltime − 1.
    static float QuintOut(float t, float totaltime, float min, float max);
};

}  // namespace freerun
