#include "platform/input/Keyboard.h"

#include <algorithm>
#include <array>

namespace freerun {

namespace {

constexpr std::array<std::string_view, 11> namedKeys{
    "Space", "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "Escape", "Tab", "Return", "F11", "F12",
    "LeftShift"};
constexpr float axisRate = 3;

}  // namespace

bool Keyboard::isKnownKey(std::string_view name) {
    if (name.size() == 1) return (name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9');
    return std::find(namedKeys.begin(), namedKeys.end(), name) != namedKeys.end();
}

void Keyboard::setKey(std::string_view name, bool down) {
    if (down) held_.emplace(name);
    else if (auto it = held_.find(name); it != held_.end()) held_.erase(it);
}

bool Keyboard::held(std::string_view name) const { return held_.find(name) != held_.end(); }

void Keyboard::update(float unscaledDt) {
    float target = (held("RightArrow") ? 1.0f : 0.0f) - (held("LeftArrow") ? 1.0f : 0.0f);
    float step = axisRate * unscaledDt;
    if (target != 0 && horizontal_ != 0 && (target > 0) != (horizontal_ > 0)) horizontal_ = 0;
    if (horizontal_ < target) horizontal_ = std::min(target, horizontal_ + step);
    else if (horizontal_ > target) horizontal_ = std::max(target, horizontal_ - step);
}

float Keyboard::axis(std::string_view name) const { return name == "Horizontal" ? horizontal_ : 0.0f; }

}  // namespace freerun
