#include "platform/cart/Cart.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace freerun {

const FieldTable& Cart::fields() {
    static const FieldTable table = FieldTable::of<Cart>("Cart", [](auto& t) {
        t.field("track", &Cart::track).required().field("speed", &Cart::speed).range(-1000, 1000).field("position", &Cart::position);
    });
    return table;
}

void Cart::setPosition(float metres) {
    position = metres;
    place();
}

// Placed before the first physics step, so a kinematic body starts where the cart is.
void Cart::onStart() { place(); }

// A track without length yet (one still to be made in code) keeps the position as it was set.
void Cart::onFrame() {
    if (!track) return;
    if (track->length() > 0) position = track->wrap(position + speed * engine().time().deltaTime());
    place();
}

void Cart::place() {
    if (!track) return;
    const Vec3 heading = track->tangentAt(position);
    constexpr float degrees = 180 / std::numbers::pi_v<float>;
    const float yaw = std::atan2(heading.x, heading.z) * degrees;
    const float pitch = -std::asin(std::clamp(heading.y, -1.0f, 1.0f)) * degrees;
    transform().setPosition(track->positionAt(position));
    transform().setRotation(Quat::euler({pitch, yaw, 0}));
}

}  // namespace freerun
