#pragma once

#include <optional>
#include <string>

#include "platform/core/Value.h"

namespace freerun {

/// What an input script event does: a key going down or up, a UI gesture on a widget, a
/// direct call of a component operation, a run-time edit of a component's field, or the window
/// losing or getting back the keyboard focus.
enum class InputEventKind { Key, Press, Release, Click, Toggle, Slider, Scroll, Call, Set, Focus };

/// One timed event of an input script.
struct InputEvent {
    /// Seconds of unscaled time since the run began.
    double at = 0;
    InputEventKind kind = InputEventKind::Key;
    /// The key name, the widget's or edited object's path, or for a call the component type.
    std::string target;
    /// A call's operation; empty for other kinds.
    std::string operation;
    /// A key's down, a toggle's on, or whether the window has the focus.
    bool flag = false;
    /// A slider's value, or a scroll's offset.
    float value = 0;
    /// A call's argument (or array of them), when it takes any.
    std::optional<Value> arg;
    /// A call's object path, when it is aimed at one object rather than every instance.
    std::optional<std::string> object;
    /// An edit's component type and field, and the value it gives the field.
    std::string component;
    std::string field;
    Value fieldValue;
};

}  // namespace freerun
