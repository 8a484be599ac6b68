#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vec3.h"

namespace freerun {

class Rigidbody;

/// The pieces every player-car controller shares: the engine pitch bands, the ground ray and the
/// drift return.
class CarPhysics {
public:
    /// The divisor of the engine-pitch formula for a speed in m/s: 1 up to 0.1, 12 up to 7, 4 up to
    /// 18, 6 up to 42, 6.3 beyond. A speed on a bound belongs to the band below it.
    static float pitchDivisor(float speed);
    /// ((speed × k) / divisor) × modifier + c: the pitch of an engine player.
    static float enginePitch(float speed, float k, float modifier, float c);
    /// Whether anything lies within `length` below the car's origin, the ray starting 0.1 above it.
    static bool groundRay(const Component& car, float length);
    /// A drive push: `force` grows by `growth` × dt and is clamped to ±`bound` (kept by the caller
    /// from step to step), then forward × force × dt goes to the body as an acceleration.
    static void drivePush(Rigidbody& body, Vec3 forward, float& force, float growth, float bound, float dt);
    /// Swings the velocity towards `forward` at `rate` per second, keeping the speed's size as the
    /// target's length: v + (forward × |v| − v) × clamp(rate × dt, 0, 1).
    static void driftReturn(Rigidbody& body, Vec3 forward, float rate, float dt);
};

}  // namespace freerun
