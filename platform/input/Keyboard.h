#pragma once

#include <set>
#include <string>
#include <string_view>

namespace freerun {

/// The keys held now and the "Horizontal" axis derived from the arrow keys. Keys are named
/// "A".."Z", "0".."9", "Space", "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "Escape",
/// "Tab", "Return", "F11", "F12", "LeftShift".
class Keyboard {
public:
    static bool isKnownKey(std::string_view name);

    /// A back end (the window, or a script) reports a key going down or up.
    void setKey(std::string_view name, bool down);
    bool held(std::string_view name) const;

    /// Frame phase 1: the axis moves towards its target at 3 units a second (falling back to 0
    /// at the same rate, and jumping to 0 first when the target reverses).
    void update(float unscaledDt);
    /// "Horizontal" in −1..1 (right positive); any other axis name reads 0.
    float axis(std::string_view name) const;

private:
    std::set<std::string, std::less<>> held_;
    float horizontal_ = 0;
};

}  // namespace freerun
