#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/InputScriptError.h"

namespace freerun {

/// The timed input events of a headless run (`--input FILE`): a JSON array such as
/// [{"at": 0.5, "key": "Z", "down": true}, {"at": 3, "click": "/Canvas/Start"}], handed out
/// frame by frame as their time comes.
class InputScript {
public:
    /// The events in `jsonText`; `sourceName` heads every error message. Throws InputScriptError.
    static InputScript parse(std::string_view jsonText, const std::string& sourceName);
    /// The events in the file at `path`. Throws InputScriptError.
    static InputScript load(const std::filesystem::path& path);

    /// All events, ordered by time (file order among equal times).
    const std::vector<InputEvent>& events() const { return events_; }
    /// The events not yet taken whose time is at or before `unscaledTime`, in order.
    std::vector<InputEvent> takeDue(double unscaledTime);

private:
    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
};

}  // namespace freerun
