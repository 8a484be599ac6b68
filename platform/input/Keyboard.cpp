#include "platform/input/Keyboard.h"

#include <algorithm>
#include <array>

namespace freerun {

namespace {

constexpr std::array<std::string_view, 50> keyTable{
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Space", "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "Escape", "Tab", "Return", "Backspace",
    "F1", "F3", "F5", "F11", "F12"};

// Units a second: towards a held direction, and back to rest once it is let go. Steering
// feels the same going in as coming out.
constexpr float sensitivity = 3;
constexpr float gravity = 3;

float moveTowards(float value, float target, float maxStep) {
    if (value < target) return std::min(target, value + maxStep);
    return std::max(target, value - maxStep);
}

}  // namespace

bool Keyboard::isKnownKey(std::string_view name) {
    return std::find(keyTable.begin(), keyTable.end(), name) != keyTable.end();
}

void Keyboard::setKey(std::string_view name, bool down) {
    if (down) held_.emplace(name);
    else if (auto it = held_.find(name); it != held_.end()) held_.erase(it);
}

bool Keyboard::held(std::string_view name) const { return held_.find(name) != held_.end(); }

void Keyboard::update(float unscaledDt) {
    // Only the arrows steer: A is the brake.
    bool right = held("RightArrow");
    bool left = held("LeftArrow");
    float target = right == left ? 0.0f : (right ? 1.0f : -1.0f);
    // Reversing must not drag through the old direction first.
    if (target * horizontal_ < 0) horizontal_ = 0;
    float step = (right || left ? sensitivity : gravity) * unscaledDt;
    horizontal_ = std::clamp(moveTowards(horizontal_, target, step), -1.0f, 1.0f);
}

float Keyboard::axis(std::string_view name) const { return name == "Horizontal" ? horizontal_ : 0.0f; }

}  // namespace freerun
