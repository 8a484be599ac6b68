#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ContentLimits.h"

namespace freerun {

namespace {

// Below this coasting speed (units per second) the glide to the rest offset takes over; a list
// coasting slower than this would only creep a few units further.
constexpr float kRestSpeed = 20;
// The drag speed is smoothed over about this many seconds, so that one jerky frame does not
// decide how far the list coasts.
constexpr float kDragSpeedSmoothing = 0.1f;
// Closer than this to its rest offset, a gliding list is put exactly on it.
constexpr float kRestTolerance = 0.01f;

}  // namespace

const FieldTable& ScrollRect::fields() {
    static const FieldTable table = FieldTable::of<ScrollRect>("ScrollRect", [](auto& t) {
        t.field("content", &ScrollRect::content)
            .required()
            .field("itemOffsets", &ScrollRect::itemOffsets).range(-limits::worldExtent, limits::worldExtent)
            .field("inertia", &ScrollRect::inertia)
            .field("decelerationRate", &ScrollRect::decelerationRate)
            .field("snapSpeed", &ScrollRect::snapSpeed)
            .state("velocity", &ScrollRect::velocity_)
            .state("dragging", &ScrollRect::dragging_)
            .op("scrollTo", &ScrollRect::scrollTo)
            .template needs<RectTransform>();
    });
    return table;
}

float ScrollRect::offset() const { return content ? content->localPosition().y : 0; }

void ScrollRect::moveContentTo(float target) {
    // The layout adds the anchored position to a base of its own; float rounding can keep
    // `position + (target - offset)` off the target by a unit in the last place, and the game
    // compares the rest offsets exactly. Solving for the base, then one correction, lands on it.
    Vec2 position = content->anchoredPosition();
    position.y = target - (offset() - position.y);
    content->setAnchoredPosition(position);
    if (offset() == target) return;
    position.y += target - offset();
    content->setAnchoredPosition(position);
}

float ScrollRect::keptBetweenEnds(float target) const {
    if (itemOffsets.empty()) return target;
    auto [lowest, highest] = std::minmax_element(itemOffsets.begin(), itemOffsets.end());
    return std::clamp(target, *lowest, *highest);
}

void ScrollRect::scrollTo(float target) {
    if (!content) return;
    moveContentTo(keptBetweenEnds(target));
    velocity_ = 0;
    measuredFrom_ = offset();
}

void ScrollRect::beginDrag(float canvasY) {
    if (!content) return;
    dragging_ = true;
    velocity_ = 0;
    pointerY_ = canvasY;
    measuredFrom_ = offset();
}

void ScrollRect::drag(float canvasY) {
    if (!dragging_ || !content) return;
    moveContentTo(keptBetweenEnds(offset() + canvasY - pointerY_));
    pointerY_ = canvasY;
}

void ScrollRect::endDrag() {
    if (!dragging_) return;
    dragging_ = false;
    if (!inertia) velocity_ = 0;
}

void ScrollRect::onFrame() {
    float dt = engine().time().unscaledDeltaTime();
    if (!content || dt <= 0) return;
    if (dragging_) {
        measureDragSpeed(dt);
    } else if (inertia && std::abs(velocity_) >= kRestSpeed) {
        coast(dt);
    } else {
        velocity_ = 0;
        glideToRest(dt);
    }
}

void ScrollRect::measureDragSpeed(float dt) {
    float now = offset();
    float measured = (now - measuredFrom_) / dt;
    velocity_ += (measured - velocity_) * (1 - std::exp(-dt / kDragSpeedSmoothing));
    measuredFrom_ = now;
}

void ScrollRect::coast(float dt) {
    float unbounded = offset() + velocity_ * dt;
    float kept = keptBetweenEnds(unbounded);
    velocity_ = kept == unbounded ? velocity_ * std::pow(decelerationRate, dt) : 0;
    moveContentTo(kept);
}

void ScrollRect::glideToRest(float dt) {
    if (itemOffsets.empty()) return;
    float now = offset();
    float rest = *std::min_element(itemOffsets.begin(), itemOffsets.end(), [now](float a, float b) {
        return std::abs(a - now) < std::abs(b - now);
    });
    if (now == rest) return;
    float next = now + (rest - now) * (1 - std::exp(-snapSpeed * dt));
    moveContentTo(std::abs(rest - next) < kRestTolerance ? rest : next);
}

}  // namespace freerun
