#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"
#include "platform/ui/Rect.h"

namespace freerun {

/// The layout of a UI element inside its parent's rect: anchors on the parent rect, a pivot in
/// its own rect, the pivot's offset from the anchors and the size beyond the anchors' span.
/// A root element's parent rect is its canvas's window in canvas units (the reference size
/// outside a canvas), centred on its own pivot.
/// Every setter keeps the object's local position in step with the pivot's place; the layout
/// reads neither rotation nor scale.
class RectTransform final : public Behaviour<RectTransform> {
public:
    static const FieldTable& fields();

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(Vec2 a);
    void setAnchorMax(Vec2 a);
    void setPivot(Vec2 p);
    void setAnchoredPosition(Vec2 p);
    void setSizeDelta(Vec2 d);

    /// The rect in its own space, whose origin is the pivot.
    Rect rect() const;
    /// The parent's rect in the parent's space (the canvas's window for a root element).
    Rect parentRect() const;
    /// The lower-left corner relative to the lower-left anchor.
    Vec2 offsetMin() const;
    /// The upper-right corner relative to the upper-right anchor.
    Vec2 offsetMax() const;
    /// Moves the lower-left corner to `offset` from its anchor, keeping the upper-right one.
    void setOffsetMin(Vec2 offset);
    /// Moves the upper-right corner to `offset` from its anchor, keeping the lower-left one.
    void setOffsetMax(Vec2 offset);
    /// Makes the rect `width` wide under the current anchors and parent, about the pivot.
    void setWidth(float width);
    /// Makes the rect `height` high under the current anchors and parent, about the pivot.
    void setHeight(float height);

    /// The pivot in the parent rect's space relative to the parent's pivot; z is the object's.
    Vec3 localPosition() const;
    /// The rect in canvas units: origin at the lower-left of the canvas reference rect, y up.
    Rect canvasRect() const;

    /// Lays out this element and every element below it again, after a parent rect changed.
    void layout();

protected:
    void onCreated() override { layout(); }
    void onFieldChanged(const std::string&) override { layout(); }

private:
    /// The nearest ancestor element, or null.
    const RectTransform* parentElement() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
};

}  // namespace freerun
