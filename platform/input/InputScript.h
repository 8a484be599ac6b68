#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace freerun {

enum class InputEventKind { Key, Press, Release, Click, Toggle, Slider, Scroll, Call };

/// One timed event of an input script. `target` is the key name, the widget's object path, or
/// for a call the component type; `operation` is the call's operation; `flag` is a key's down or
/// a toggle's on; `value` a slider's value or a scroll's offset.
struct InputEvent {
    double at = 0;
    InputEventKind kind = InputEventKind::Key;
    std::string target;
    std::string operation;
    bool flag = false;
    float value = 0;
    std::optional<float> arg;
    std::optional<std::string> object;
};

/// A script that cannot be read; the message names the file, the event and the problem.
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The timed input events of a headless run (`--input FILE`), a JSON array such as
/// [{"at": 0.5, "key": "Z", "down": true}, {"at": 7, "call": "Type.Operation", "arg": 1}].
class InputScript {
public:
    static InputScript parse(std::string_view jsonText, const std::string& sourceName);
    static InputScript load(const std::string& path);

    /// All events, ordered by time (file order among equal times).
    const std::vector<InputEvent>& events() const { return events_; }
    /// The events not yet taken whose time is at or before `time`, in order.
    std::vector<InputEvent> takeDue(double time);

private:
    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
};

}  // namespace freerun
