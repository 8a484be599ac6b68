#pragma once

#include <stdexcept>

#include "platform/core/EngineSystem.h"
#include "platform/input/InputScript.h"

namespace freerun {

class ComponentRegistry;
class FieldTable;
class Engine;

/// A scripted event that cannot be carried out (an object that is not there, say).
class ScriptedInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Plays an input script into the engine: each event in the input phase of the first frame
/// that starts at or after its time.
class ScriptedInput final : public EngineSystem {
public:
    /// Checks every call and edit event against `registry` first; a type, operation or
    /// editor-set field that does not exist throws ScriptedInputError.
    ScriptedInput(Engine& engine, const ComponentRegistry& registry, InputScript script);

    void input() override;

private:
    /// Refuses a scripted call of an operation the type lacks, or with arguments it cannot take.
    static void checkCall(const InputEvent& event, const FieldTable& table);
    void call(const InputEvent& event);
    /// Tells the screen whether the player drives with keys or a pointer, as the window would.
    void noteControl(const InputEvent& event);
    /// Edits a field of the first component of the event's type on its object.
    void set(const InputEvent& event);
    void toggle(const InputEvent& event);
    void widget(const InputEvent& event);

    Engine& engine_;
    InputScript script_;
};

}  // namespace freerun
