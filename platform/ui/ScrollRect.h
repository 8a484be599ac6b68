#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/RectTransform.h"

namespace freerun {

/// A vertical list the player drags up and down: it moves its content rect, coasts on when let
/// go and comes to rest exactly on one of its item offsets. The offset is the content's local y.
/// It runs on unscaled time, so menus shown while the game is paused (time scale 0) still scroll.
class ScrollRect final : public Behaviour<ScrollRect> {
public:
    static const FieldTable& fields();

    /// The moving rect, a child of the list's window.
    Ref<RectTransform> content;
    /// The offsets the list rests on, in any order; the offset stays between the least and the
    /// greatest. With none the list moves freely and rests wherever it stops.
    std::vector<float> itemOffsets;
    /// Whether the list coasts on after a drag; without, it glides to its rest at once.
    bool inertia = true;
    /// The share of the coasting speed left after one second.
    float decelerationRate = 0.135f;
    /// Rate per second of the glide to the rest offset.
    float snapSpeed = 10;

    /// The content's local y; 0 without content.
    float offset() const;
    /// Units per second, up positive: measured while dragged, the coasting speed after.
    float velocity() const { return velocity_; }
    bool isDragging() const { return dragging_; }

    /// Puts the content at `target` (kept between the ends) with no speed; the list then glides
    /// to the nearest item offset.
    void scrollTo(float target);
    /// A pointer took hold of the list at canvas height `canvasY`.
    void beginDrag(float canvasY);
    /// The pointer moved to `canvasY`: the content follows its vertical movement one to one,
    /// stopping at the ends.
    void drag(float canvasY);
    /// The pointer let go: the list coasts (with inertia) or glides to its rest.
    void endDrag();

protected:
    void onFrame() override;

private:
    void moveContentTo(float target);
    float keptBetweenEnds(float target) const;
    void measureDragSpeed(float dt);
    void coast(float dt);
    void glideToRest(float dt);

    float velocity_ = 0;
    bool dragging_ = false;
    float pointerY_ = 0;       // where the dragging pointer was last
    float measuredFrom_ = 0;   // the offset at the last drag speed measurement
};

}  // namespace freerun
