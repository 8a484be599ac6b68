#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Vec2.h"

namespace freerun {

/// The root of a UI: lays its elements out at the project's reference size and scales that to
/// the window, keeping the reference rect centred in it. Screen pixels count from the window's
/// top-left corner, y down; canvas units from the reference rect's lower-left corner, y up.
class Canvas final : public Behaviour<Canvas> {
public:
    static const FieldTable& fields();

    /// 0 scales with the window's width alone, 1 with its height alone; between blends the two
    /// geometrically. Values outside 0..1 count as the nearer end.
    float matchWidthOrHeight = 0;

    /// The project's canvasWidth × canvasHeight.
    Vec2 referenceSize() const;
    /// The window's size in pixels; until told, the reference size.
    Vec2 screenSize() const;
    /// Tells the canvas the window's size in pixels; both must be positive.
    void setScreenSize(int width, int height);
    /// Pixels per canvas unit.
    float scaleFactor() const;

    Vec2 screenToCanvas(Vec2 pixel) const;
    Vec2 canvasToScreen(Vec2 point) const;

private:
    int screenWidth_ = 0;  // 0 until the window's size is told
    int screenHeight_ = 0;
};

}  // namespace freerun
