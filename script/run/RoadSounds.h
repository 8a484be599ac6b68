#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Vec3.h"

namespace freerun {

class AudioSource;
class Rigidbody;

/// What the player hears of the road from their car, through the effects group: the wind rising
/// with speed, the tyres squealing while they slide, and a knock whenever the car hits something
/// (a barrier, another car), as loud as the hit was hard. The wind and the squeal are loops that
/// play all the time at the volume the car gives them; the knock is a one-shot.
class RoadSounds final : public Behaviour<RoadSounds> {
public:
    static const FieldTable& fields();

    Ref<AudioSource> wind;
    Ref<AudioSource> squeal;
    Ref<AudioSource> knock;
    AudioClipRef knockClip;
    /// Metres per second the car's speed must change by in one physics step, beyond what the
    /// wheels do, to be heard as a hit; and the change heard at full volume.
    float hitThreshold = 1.5f;
    float fullHit = 25;

    /// The last hit's strength, 0..1 (for whoever watches the game: the dump shows it).
    float lastHit() const { return lastHit_; }

protected:
    void onStart() override;
    void onStep() override;
    void onFrame() override;

private:
    Ref<Rigidbody> body_;
    Vec3 lastVelocity_{};
    bool haveVelocity_ = false;
    float sinceHit_ = 1;
    float lastHit_ = 0;
};

}  // namespace freerun
