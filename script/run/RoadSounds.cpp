#include "script/run/RoadSounds.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace freerun {

namespace {

// The wind starts to be heard at this speed and is at full volume at the second (m/s).
constexpr float windFrom = 8, windFull = 60;
// A tyre sliding across at this speed squeals at full volume (m/s).
constexpr float squealFull = 6;
// Two knocks never come closer together than this (s).
constexpr float knockGap = 0.25f;
constexpr float gravity = 9.81f;

}  // namespace

const FieldTable& RoadSounds::fields() {
    static const FieldTable table = FieldTable::of<RoadSounds>("RoadSounds", [](auto& t) {
        t.field("wind", &RoadSounds::wind)
            .field("squeal", &RoadSounds::squeal)
            .field("knock", &RoadSounds::knock)
            .field("knockClip", &RoadSounds::knockClip)
            .field("hitThreshold", &RoadSounds::hitThreshold).range(0.1f, 100)
            .field("fullHit", &RoadSounds::fullHit).range(0.1f, 100)
            .shown("lastHit", &RoadSounds::lastHit);
    });
    return table;
}

void RoadSounds::onStart() { body_ = gameObject().getComponent<Rigidbody>(); }

void RoadSounds::onStep() {
    if (!body_) return;
    const Vec3 v = body_->velocity();
    const float dt = engine().time().deltaTime();
    sinceHit_ += dt;
    // What the wheels and gravity do in a step is a few tenths of a metre per second; a hit
    // changes the speed by metres per second at once.
    if (haveVelocity_) {
        const Vec3 change = v - lastVelocity_ + Vec3{0, gravity * dt, 0};
        const float hit = change.magnitude();
        if (hit > hitThreshold && sinceHit_ >= knockGap) {
            sinceHit_ = 0;
            lastHit_ = std::clamp(hit / fullHit, 0.15f, 1.0f);
            if (knock && knockClip) knock->PlayOneShot(knockClip, lastHit_);
        }
    }
    lastVelocity_ = v;
    haveVelocity_ = true;
}

void RoadSounds::onFrame() {
    if (!body_) return;
    const float speed = body_->velocity().magnitude();
    if (wind) {
        const float share = std::clamp((speed - windFrom) / (windFull - windFrom), 0.0f, 1.0f);
        wind->setVolume(0.8f * share * std::sqrt(share));
        wind->pitch = 0.7f + speed / 70;
    }
    if (squeal) {
        float slide = 0;
        for (auto& child : gameObject().children())
            if (const WheelCollider* w = child->getComponent<WheelCollider>())
                if (w->isGrounded() && w->isSliding()) slide = std::max(slide, w->slideSpeed());
        squeal->setVolume(0.9f * std::clamp(slide / squealFull, 0.0f, 1.0f));
        squeal->pitch = 0.9f + slide / 30;
    }
}

}  // namespace freerun
