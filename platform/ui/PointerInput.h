#pragma once

#include <map>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec2.h"

namespace freerun {

class Component;
class Engine;
class GameObject;

/// Routes pointers (mouse, fingers, input scripts) to the UI widgets under them: buttons,
/// toggles, sliders and scroll lists with a RectTransform. Several pointers may be down at once,
/// each holding its own widget. A widget takes a pointer only while active and enabled (and, for
/// a button, interactable), and only inside its clip rect (see RectMask); where widgets overlap,
/// the later one in hierarchy order is on top.
class PointerInput final : public EngineSystem {
public:
    explicit PointerInput(Engine& engine) : engine_(engine) {}

    /// Pointer `id` went down at `canvasPoint`: presses the button there or starts dragging the
    /// slider or scroll list there. A pointer already down is let go first.
    void pointerDown(int id, Vec2 canvasPoint);
    /// Pointer `id` moved: drags the slider or scroll list it holds.
    void pointerMove(int id, Vec2 canvasPoint);
    /// Pointer `id` let go: releases its button (a click if still on it), flips its toggle if it
    /// is still on it, ends its slider or scroll list drag.
    void pointerUp(int id, Vec2 canvasPoint);

    /// The mouse is at `canvasPoint`, held down or not: the widget there is the one it hovers over.
    void hover(Vec2 canvasPoint);
    /// Whether a pointer holds `widget` down.
    bool holds(const Component& widget) const;
    /// Whether the mouse is over `widget`, the topmost widget where it last was.
    bool hovers(const Component& widget) const;

    /// Presses the button on `object`, as a pointer going down on it would.
    void pressObject(GameObject& object);
    /// Releases the button on `object` with the pointer still on it.
    void releaseObject(GameObject& object);
    /// Clicks the button on `object`, or flips its toggle.
    void clickObject(GameObject& object);
    /// Sets the slider on `object` to `value`.
    void slideObject(GameObject& object, float value);
    /// Scrolls the list on `object` to `offset`, from where it glides to its rest.
    void scrollObject(GameObject& object, float offset);

private:
    /// The topmost widget taking pointers at `point`, or null.
    Component* widgetAt(Vec2 point) const;

    Engine& engine_;
    std::map<int, Ref<Component>> held_;
    Ref<Component> hovered_;
};

}  // namespace freerun
