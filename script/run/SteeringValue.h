#pragma once

namespace freerun {

/// The steering value the touch and arrow controllers keep between steps: it grows towards the
/// held side by dt a step, at twice the rate until it has crossed the centre, and falls back to 0
/// by dt a step when nothing steers.
class SteeringValue {
public:
    /// Towards +`bound`.
    static void right(float& value, float bound, float dt);
    /// Towards −`bound`.
    static void left(float& value, float bound, float dt);
    /// Back to 0, stopping there.
    static void centre(float& value, float dt);
};

}  // namespace freerun
