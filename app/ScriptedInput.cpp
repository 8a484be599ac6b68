/*
 * Plays scripted events into the engine as if a player or an inspector had caused them. Calls and
 * edits name component types, so the constructor checks those names against the registry up front;
 * object paths are looked up only when an event is due, since the scene that holds them may open
 * later. In the input phase the due events are taken from the script, noted as keys or pointer,
 * and sent on by kind. A missing object or widget ends in a ScriptedInputError whose message
 * starts with the event's time.
 */
#include "app/ScriptedInput.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/FieldEdit.h"
#include "platform/core/FieldTable.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace freerun {

namespace {

// A frame's start time is a sum of frame times; an event at 0.5 s belongs to the frame that
// starts at 0.49999999.
constexpr double timeTolerance = 1e-7;

// std::to_string writes six decimals, so an event at 0.5 reads "input event at 0.500000 s".
std::string where(const InputEvent& e) { return "input event at " + std::to_string(e.at) + " s"; }

}  // namespace

void ScriptedInput::checkCall(const InputEvent& e, const FieldTable& table) {
    const OperationInfo* op = table.operation(e.operation);
    const std::string named = table.typeName() + " operation \"" + e.operation + "\"";
    if (!op) throw ScriptedInputError(where(e) + ": " + table.typeName() + " has no operation \"" + e.operation + "\"");
    if (e.arg && op->arity == 0) throw ScriptedInputError(where(e) + ": " + named + " takes no argument");
    // An operation with fromEventValue may go without an argument, because call() then makes one
    // from 0.
    if (!e.arg && op->arity > 0 && !op->fromEventValue)
        throw ScriptedInputError(where(e) + ": " + named + " needs an \"arg\"");
    if (!e.arg) return;
    try {
        // The operation's own check runs at construction, so an argument it refuses is reported
        // then and not halfway through the script.
        op->check(*e.arg);
    } catch (const FieldError& error) {
        throw ScriptedInputError(where(e) + ": \"arg\": " + error.what());
    }
}

ScriptedInput::ScriptedInput(Engine& engine, const ComponentRegistry& registry, InputScript script)
    : engine_(engine), script_(std::move(script)) {
    for (const InputEvent& e : script_.events()) {
        if (e.kind != InputEventKind::Call && e.kind != InputEventKind::Set) continue;
        // A call keeps the component type in target, while an edit needs target for the object's
        // path and keeps the type in component.
        const std::string& type = e.kind == InputEventKind::Call ? e.target : e.component;
        const FieldTable* table = registry.find(type);
        if (!table) throw ScriptedInputError(where(e) + ": no component type \"" + type + "\"");
        if (e.kind == InputEventKind::Call) checkCall(e, *table);
        if (e.kind == InputEventKind::Set) {
            const FieldInfo* field = table->field(e.field);
            // The value is not tried here; one that the field refuses surfaces in set() when the
            // event is due.
            if (!field || !field->editorSet)
                throw ScriptedInputError(where(e) + ": " + type + " has no editor-set field \"" + e.field + "\"");
        }
    }
}

void ScriptedInput::input() {
    // The clock already includes this frame's delta. At 0.52 s with a delta of 0.02 the frame
    // began at 0.50, so an event at 0.5 is played now and one at 0.51 waits for the next frame.
    double frameStart = engine_.time().unscaledTime() - engine_.time().unscaledDeltaTime();
    for (const InputEvent& e : script_.takeDue(frameStart + timeTolerance)) {
        // Noted before the event acts, so whatever reacts to the event already finds the new
        // lastControl.
        noteControl(e);
        switch (e.kind) {
            case InputEventKind::Key: engine_.keyboard().setKey(e.target, e.flag); break;
            case InputEventKind::Call: call(e); break;
            case InputEventKind::Set: set(e); break;
            case InputEventKind::Toggle: toggle(e); break;
            case InputEventKind::Focus: engine_.screen().focused = e.flag; break;
            case InputEventKind::Press:
            case InputEventKind::Release:
            case InputEventKind::Click:
            case InputEventKind::Slider:
            case InputEventKind::Scroll: widget(e); break;
        }
    }
}

// As the window does: keys going down drive from the keyboard, gestures on widgets are a pointer's.
void ScriptedInput::noteControl(const InputEvent& e) {
    Screen::Control& last = engine_.screen().lastControl;
    switch (e.kind) {
        case InputEventKind::Key:
            // Letting a key go leaves lastControl as it was, so a key released after a click does
            // not take control back from the pointer.
            if (e.flag) last = Screen::Control::KeysOrPad;
            break;
        case InputEventKind::Press:
        case InputEventKind::Release:
        case InputEventKind::Click:
        case InputEventKind::Toggle:
        case InputEventKind::Slider:
        case InputEventKind::Scroll: last = Screen::Control::Pointer; break;
        case InputEventKind::Call:
        case InputEventKind::Set:
        case InputEventKind::Focus: break;
    }
}

void ScriptedInput::toggle(const InputEvent& e) {
    GameObject* object = engine_.find(e.target);
    if (!object) throw ScriptedInputError(where(e) + ": no object at \"" + e.target + "\"");
    auto* toggle = object->getComponent<Toggle>();
    if (!toggle) throw ScriptedInputError(where(e) + ": \"" + e.target + "\" has no Toggle");
    // Sets the state the event gives rather than flipping it, and does not go through the pointer
    // input as a click on a Toggle does.
    toggle->setIsOn(e.flag);
}

// Presses, releases, clicks, slides and scrolls go through the pointer input, as the player's would.
void ScriptedInput::widget(const InputEvent& e) {
    GameObject* object = engine_.find(e.target);
    if (!object) throw ScriptedInputError(where(e) + ": no object at \"" + e.target + "\"");
    PointerInput& pointer = engine_.system<PointerInput>();
    bool button = object->getComponent<Button>() != nullptr;
    switch (e.kind) {
        case InputEventKind::Press:
            // A widget of the wrong kind breaks out of the switch to the throw at the end; only a
            // gesture that was passed on returns.
            if (button) return pointer.pressObject(*object);
            break;
        case InputEventKind::Release:
            if (button) return pointer.releaseObject(*object);
            break;
        case InputEventKind::Click:
            if (button || object->getComponent<Toggle>()) return pointer.clickObject(*object);
            break;
        case InputEventKind::Slider:
            if (object->getComponent<Slider>()) return pointer.slideObject(*object, e.value);
            break;
        default:
            if (object->getComponent<ScrollRect>()) return pointer.scrollObject(*object, e.value);
            break;
    }
    throw ScriptedInputError(where(e) + ": no UI widget at \"" + e.target + "\" takes this event");
}

// The first component of the type on the object takes the edit, as an inspector would show it.
void ScriptedInput::set(const InputEvent& e) {
    GameObject* object = engine_.find(e.target);
    if (!object) throw ScriptedInputError(where(e) + ": no object at \"" + e.target + "\"");
    auto own = std::find_if(object->components().begin(), object->components().end(),
                            [&](const auto& c) { return c->typeName() == e.component; });
    if (own == object->components().end())
        throw ScriptedInputError(where(e) + ": \"" + e.target + "\" has no " + e.component);
    try {
        editField(**own, e.field, e.fieldValue);
    } catch (const FieldError& error) {
        throw ScriptedInputError(where(e) + ": " + e.component + "." + e.field + " of \"" + e.target +
                                 "\": " + error.what());
    }
}

void ScriptedInput::call(const InputEvent& e) {
    // Collected before the first call, so an operation that adds components does not change the
    // list being walked.
    std::vector<Component*> targets;
    if (e.object) {
        GameObject* object = engine_.find(*e.object);
        if (!object) throw ScriptedInputError(where(e) + ": no object at \"" + *e.object + "\"");
        for (auto& c : object->components())
            if (c->typeName() == e.target) targets.push_back(c.get());
        if (targets.empty())
            throw ScriptedInputError(where(e) + ": \"" + *e.object + "\" has no " + e.target);
    } else {
        for (Component* c : engine_.allComponents())
            if (c->typeName() == e.target) targets.push_back(c);
    }
    const OperationInfo& op = *targets.front()->table().operation(e.operation);
    // The script's argument wins; without one, fromEventValue(0) supplies it if the operation has
    // that, and otherwise a default Value is passed. Each target gets the same argument.
    const Value arguments = e.arg ? *e.arg : op.fromEventValue ? op.fromEventValue(0) : Value();
    for (Component* c : targets) op.call(*c, arguments);
}

}  // namespace freerun
