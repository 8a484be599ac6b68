/*
 * Computes where a UI element lies from its anchors, pivot, anchored position and size delta, and
 * writes the result to the object's Transform. Sizes flow downwards: an element's rect is derived
 * from its parent's, up to a root that takes the canvas size. Rects are recomputed on each call
 * and never stored, whereas the Transform's position is a copy that goes stale until layout()
 * runs, which is why each setter ends with it.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/ContentLimits.h"
#include "platform/ui/Canvas.h"

namespace freerun {

namespace {

Vec2 referenceSize(const Engine& engine) {
    return {static_cast<float>(engine.project().canvasWidth), static_cast<float>(engine.project().canvasHeight)};
}

/// The window in canvas units of the canvas `object` is under, or the reference size outside one.
Vec2 rootSize(const GameObject& object, const Engine& engine) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (const Canvas* canvas = o->getComponent<Canvas>()) return canvas->size();
    return referenceSize(engine);
}

Vec2 planar(Vec3 v) { return {v.x, v.y}; }

}  // namespace

const FieldTable& RectTransform::fields() {
    static const FieldTable table = FieldTable::of<RectTransform>("RectTransform", [](auto& t) {
        t.field("anchorMin", &RectTransform::anchorMin_)
            .field("anchorMax", &RectTransform::anchorMax_)
            .field("pivot", &RectTransform::pivot_)
            .field("anchoredPosition", &RectTransform::anchoredPosition_).range(-limits::worldExtent, limits::worldExtent)
            .field("sizeDelta", &RectTransform::sizeDelta_).range(-limits::worldExtent, limits::worldExtent);
    });
    return table;
}

void RectTransform::setAnchorMin(Vec2 a) {
    anchorMin_ = a;
    layout();
}

void RectTransform::setAnchorMax(Vec2 a) {
    anchorMax_ = a;
    layout();
}

void RectTransform::setPivot(Vec2 p) {
    pivot_ = p;
    layout();
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    anchoredPosition_ = p;
    layout();
}

void RectTransform::setSizeDelta(Vec2 d) {
    sizeDelta_ = d;
    layout();
}

// Looks at the direct parent only. Under an object without a RectTransform an element counts as a
// root and is laid out against the canvas size.
const RectTransform* RectTransform::parentElement() const {
    GameObject* parent = gameObject().parent();
    return parent ? parent->getComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
    if (const RectTransform* parent = parentElement()) return parent->rect();
    Vec2 size = rootSize(gameObject(), engine());
    // Centred on the origin, as a root's parent has its pivot in the middle: a canvas of 800 by
    // 600 gives (-400, -300, 800, 600).
    return {-size.x / 2, -size.y / 2, size.x, size.y};
}

Rect RectTransform::rect() const {
    // The anchors' share of the parent plus the size delta: in a parent 800 wide, anchors at 0.25
    // and 0.75 and a delta of -20 give 400 - 20 = 380. With pivot 0.5 the left edge is then at
    // -190.
    Vec2 size = Vec2::scale(parentRect().size(), anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition_ - Vec2::scale(sizeDelta_, pivot_); }

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vec2::scale(sizeDelta_, Vec2{1, 1} - pivot_);
}

void RectTransform::setOffsetMin(Vec2 offset) {
    // The shift must be taken before either field changes, as offsetMin() reads both. Growing the
    // offset shrinks the size, and the pivot moves by the remaining share so the opposite corner
    // stays put. With delta 100, pivot 0.25 and position 0, the corners are at -25 and 75; setting
    // -5 shifts by 20, giving delta 80, position 15 and corners -5 and 75.
    Vec2 shift = offset - offsetMin();
    sizeDelta_ -= shift;
    anchoredPosition_ += Vec2::scale(shift, Vec2{1, 1} - pivot_);
    layout();
}

void RectTransform::setOffsetMax(Vec2 offset) {
    Vec2 shift = offset - offsetMax();
    sizeDelta_ += shift;
    anchoredPosition_ += Vec2::scale(shift, pivot_);
    layout();
}

void RectTransform::setWidth(float width) {
    // Solves rect() for the delta: a width of 300 in a parent 800 wide with anchors half of it
    // apart needs 300 - 400 = -100.
    sizeDelta_.x = width - parentRect().width * (anchorMax_.x - anchorMin_.x);
    layout();
}

void RectTransform::setHeight(float height) {
    sizeDelta_.y = height - parentRect().height * (anchorMax_.y - anchorMin_.y);
    layout();
}

Vec3 RectTransform::localPosition() const {
    Rect parent = parentRect();
    // With the anchors apart, the reference point lies between them at the pivot's fraction:
    // anchors 0.25 and 0.75 with pivot 0 give 0.25, which is -200 in a centred parent 800 wide.
    Vec2 anchorPoint = anchorMin_ + Vec2::scale(anchorMax_ - anchorMin_, pivot_);
    Vec2 pivotAt = parent.min() + Vec2::scale(parent.size(), anchorPoint) + anchoredPosition_;
    return {pivotAt.x, pivotAt.y, transform().localPosition().z};
}

Rect RectTransform::canvasRect() const {
    Rect own = rect();
    Vec2 origin = planar(localPosition());
    for (const RectTransform* e = parentElement(); e; e = e->parentElement()) origin += planar(e->localPosition());
    // The summed positions are relative to the canvas centre; half the canvas size moves the
    // origin to its lower-left corner.
    origin += rootSize(gameObject(), engine()) / 2;
    return {origin.x + own.x, origin.y + own.y, own.width, own.height};
}

void RectTransform::layout() {
    transform().setLocalPosition(localPosition());
    // Children without a RectTransform end the descent: elements below them are sized by the
    // canvas, not by this rect.
    for (const auto& child : gameObject().children())
        if (RectTransform* element = child->getComponent<RectTransform>()) element->layout();
}

}  // namespace freerun
