#include "platform/ui/PointerInput.h"

#include <optional>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace freerun {
namespace {

bool isWidget(const Component& c) {
    return dynamic_cast<const Button*>(&c) || dynamic_cast<const Toggle*>(&c) || dynamic_cast<const Slider*>(&c) ||
           dynamic_cast<const ScrollRect*>(&c);
}

bool takesPointers(const Component& widget) {
    if (!widget.isActiveAndEnabled()) return false;
    auto* button = dynamic_cast<const Button*>(&widget);
    return !button || button->interactable;
}

// A widget scrolled out of its list's window is still laid out there, but hidden: it must not
// take the pointer that the list or whatever lies below means to have.
bool covers(const Component& widget, Vec2 point) {
    const RectTransform* rect = widget.getComponent<RectTransform>();
    if (!rect || !rect->canvasRect().contains(point)) return false;
    std::optional<Rect> clip = RectMask::clipRectOf(widget.gameObject());
    return !clip || clip->contains(point);
}

template <class T>
T* usable(GameObject& object) {
    T* widget = object.getComponent<T>();
    return widget && takesPointers(*widget) ? widget : nullptr;
}

}  // namespace

Component* PointerInput::widgetAt(Vec2 point) const {
    Component* top = nullptr;
    for (Component* c : engine_.allComponents())
        if (isWidget(*c) && takesPointers(*c) && covers(*c, point)) top = c;
    return top;
}

void PointerInput::hover(Vec2 canvasPoint) { hovered_ = widgetAt(canvasPoint); }

bool PointerInput::holds(const Component& widget) const {
    for (const auto& [id, held] : held_)
        if (held.get() == &widget) return true;
    return false;
}

bool PointerInput::hovers(const Component& widget) const { return hovered_.get() == &widget; }

void PointerInput::pointerDown(int id, Vec2 canvasPoint) {
    if (held_.count(id)) pointerUp(id, canvasPoint);
    Component* widget = widgetAt(canvasPoint);
    if (!widget) return;
    held_[id] = widget;
    if (auto* button = dynamic_cast<Button*>(widget)) button->press();
    if (auto* slider = dynamic_cast<Slider*>(widget)) slider->setValueFromCanvasX(canvasPoint.x);
    if (auto* list = dynamic_cast<ScrollRect*>(widget)) list->beginDrag(canvasPoint.y);
}

void PointerInput::pointerMove(int id, Vec2 canvasPoint) {
    auto it = held_.find(id);
    if (it == held_.end()) return;
    if (auto* slider = dynamic_cast<Slider*>(it->second.get()))
        if (takesPointers(*slider)) slider->setValueFromCanvasX(canvasPoint.x);
    if (auto* list = dynamic_cast<ScrollRect*>(it->second.get()))
        if (takesPointers(*list)) list->drag(canvasPoint.y);
}

void PointerInput::pointerUp(int id, Vec2 canvasPoint) {
    auto it = held_.find(id);
    if (it == held_.end()) return;
    Component* widget = it->second.get();
    held_.erase(it);
    if (!widget) return;
    // A button pressed must hear its release even if it was switched off meanwhile, or whatever
    // it holds (the throttle, say) stays held; it clicks only if it still takes pointers.
    if (auto* button = dynamic_cast<Button*>(widget))
        button->release(takesPointers(*button) && covers(*button, canvasPoint));
    if (auto* toggle = dynamic_cast<Toggle*>(widget))
        if (widgetAt(canvasPoint) == toggle) toggle->setIsOn(!toggle->isOn);
    // Likewise a list switched off mid-drag must not stay held, or it never settles again.
    if (auto* list = dynamic_cast<ScrollRect*>(widget)) list->endDrag();
}

void PointerInput::pressObject(GameObject& object) {
    if (auto* button = usable<Button>(object)) button->press();
}

void PointerInput::releaseObject(GameObject& object) {
    if (auto* button = usable<Button>(object)) button->release(true);
}

void PointerInput::clickObject(GameObject& object) {
    if (auto* button = usable<Button>(object)) {
        button->press();
        button->release(true);
    }
    if (auto* toggle = usable<Toggle>(object)) toggle->setIsOn(!toggle->isOn);
}

void PointerInput::slideObject(GameObject& object, float value) {
    if (auto* slider = usable<Slider>(object)) slider->setValue(value);
}

void PointerInput::scrollObject(GameObject& object, float offset) {
    if (auto* list = usable<ScrollRect>(object)) list->scrollTo(offset);
}

}  // namespace freerun
