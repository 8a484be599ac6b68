#pragma once

namespace freerun {

/// How one driver follows the car ahead: the Intelligent Driver Model. The acceleration blends
/// the wish to reach the desired speed with the wish to keep a safe gap, which grows with speed
/// (a time headway) and with the speed at which the gap closes.
struct IntelligentDriver {
    /// Metres a second the driver would like to go.
    float desiredSpeed = 28;
    /// Seconds of headway kept at speed, metres kept at a standstill.
    float timeHeadway = 1.4f;
    float minimumGap = 2.5f;
    /// The acceleration the driver likes to use, and the braking it finds comfortable (both
    /// positive, m/s²); no braking ever goes beyond `hardestBraking`.
    float maxAcceleration = 1.6f;
    float comfortableBraking = 2.5f;
    float hardestBraking = 9;

    /// The acceleration at `speed` with a car `gap` metres ahead doing `leaderSpeed`; with no
    /// car ahead pass an infinite gap.
    float acceleration(float speed, float gap, float leaderSpeed) const;
    /// The gap at which a stream of such drivers all doing `speed` would keep doing it.
    float equilibriumGap(float speed) const;
    /// The speed a stream keeps with `gap` metres between cars.
    float equilibriumSpeed(float gap) const;
};

}  // namespace freerun
