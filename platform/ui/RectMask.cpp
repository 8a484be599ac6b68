/*
 * Works out the canvas area an element may show in, by walking from the object up through its
 * parents and narrowing the area at each working mask. Nothing is cached, so each call sees the
 * current layout and mask states.
 */
#include "platform/ui/RectMask.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace freerun {

namespace {

Rect intersection(const Rect& a, const Rect& b) {
    float left = std::max(a.x, b.x), bottom = std::max(a.y, b.y);
    float right = std::min(a.max().x, b.max().x), top = std::min(a.max().y, b.max().y);
    // Rects that miss each other give a size of 0, not a negative one: spans 0 to 10 and 20 to 30
    // have left 20 and right 10, so width 0.
    return {left, bottom, std::max(right - left, 0.0f), std::max(top - bottom, 0.0f)};
}

}  // namespace

const FieldTable& RectMask::fields() {
    static const FieldTable table =
        FieldTable::of<RectMask>("RectMask", [](auto& t) { t.template needs<RectTransform>(); });
    return table;
}

std::optional<Rect> RectMask::clipRectOf(const GameObject& object) {
    std::optional<Rect> clip;
    for (const GameObject* o = &object; o; o = o->parent()) {
        const RectMask* mask = o->getComponent<RectMask>();
        const RectTransform* rect = o->getComponent<RectTransform>();
        if (!mask || !rect || !mask->isActiveAndEnabled()) continue;
        Rect own = rect->canvasRect();
        clip = clip ? intersection(*clip, own) : own;
    }
    return clip;
}

}  // namespace freerun
