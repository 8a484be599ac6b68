#pragma once

#include <set>
#include <string>
#include <string_view>

namespace freerun {

/// The keys held now, as the back end (the window, or a headless input script) reports them,
/// and the "Horizontal" axis that the arrow keys drive.
class Keyboard {
public:
    /// True for a name in the game's key table: "A".."Z", "0".."9", "Space", the four arrows
    /// ("LeftArrow", ...), "Escape", "Tab", "Return", "Backspace", "F1", "F3", "F5", "F11", "F12".
    static bool isKnownKey(std::string_view name);

    /// The back end reports the key `name` going down (`down`) or up; repeats are harmless.
    void setKey(std::string_view name, bool down);
    /// Whether the key `name` is down now.
    bool held(std::string_view name) const;

    /// Once a frame, in the input phase: eases the horizontal axis towards the arrow keys.
    void update(float unscaledDt);
    /// "Horizontal" in −1..1, right positive; any other axis name reads 0.
    float axis(std::string_view name) const;

private:
    std::set<std::string, std::less<>> held_;
    float horizontal_ = 0;
};

}  // namespace freerun
