/*
 * Measures the drive from outside the game, by comparing the player's car with where it was at the
 * last look. watch must run once a frame, since distance is summed from step to step and
 * trafficWithin measures from the position it last kept.
 */
#include "app/DriveLog.h"

#include <algorithm>

#include "platform/cart/Cart.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace freerun {

namespace {

// No car covers this in one frame on the road; a longer step is a move to a start.
constexpr float longestStep = 20;

}  // namespace

void DriveLog::watch(const Engine& engine) {
    const Rigidbody* player = nullptr;
    for (const Rigidbody* body : engine.findAll<Rigidbody>())
        if (body->isActiveAndEnabled() && body->gameObject().tag() == "Player") player = body;
    if (!player) {
        // Distance and top speed stay, as they belong to the whole drive; only what describes the
        // present car is cleared.
        car_.clear();
        last_.reset();
        speedKmh_ = 0;
        return;
    }
    const std::string& name = player->gameObject().name();
    const Vec3 at = player->gameObject().transform().position();
    // Steps of 1.5 m, 400 m and 1.5 m add 3 m: the jump is skipped, but last_ still moves.
    if (last_ && name == car_) {
        const float step = (at - *last_).magnitude();
        if (step < longestStep) distance_ += step;
    }
    car_ = name;
    last_ = at;
    speedKmh_ = player->velocity().magnitude() * 3.6;
    topSpeedKmh_ = std::max(topSpeedKmh_, speedKmh_);
}

int DriveLog::trafficWithin(const Engine& engine, float radius) const {
    if (!last_) return 0;
    int near = 0;
    for (const Cart* cart : engine.findAll<Cart>())
        if (cart->isActiveAndEnabled() && cart->speed != 0 &&
            (cart->gameObject().transform().position() - *last_).magnitude() <= radius)
            ++near;
    return near;
}

}  // namespace freerun
