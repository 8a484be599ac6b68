#pragma once

namespace freerun {

/// The sine ease used by the DRIVE3touch turn.
class Easing {
public:
    /// Eases from `min` at t = 0 to `max` at t = `totaltime`, slow at both ends.
    static float SineInOut(float t, float totaltime, float min, float max);
};

}  // namespace freerun
