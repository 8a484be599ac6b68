#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Vec2.h"

namespace freerun {

/// The root of a UI: its elements are laid out in the whole window, measured in canvas units,
/// which the project's reference size scales to the window. Elements anchored to a corner stay
/// in that corner whatever the window's shape. Screen pixels count from the window's top-left
/// corner, y down; canvas units from its lower-left corner, y up.
class Canvas final : public Behaviour<Canvas> {
public:
    static const FieldTable& fields();

    enum class ScreenMatchMode {
        /// Scales by the window's width or height, or a blend of the two (matchWidthOrHeight).
        MatchWidthOrHeight,
        /// Scales so the whole reference size fits, so the window is at least that many canvas
        /// units across and high: a layout made for the reference size fits any window shape.
        Expand,
    };
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0 scales with the window's width alone, 1 with its height alone; between blends the two
    /// geometrically. Values outside 0..1 count as the nearer end.
    float matchWidthOrHeight = 0;

    /// The project's canvasWidth × canvasHeight.
    Vec2 referenceSize() const;
    /// The window's size in pixels; until told, the reference size.
    Vec2 screenSize() const;
    /// Tells the canvas the window's size in pixels (both must be positive); a new size lays the
    /// elements out again.
    void setScreenSize(int width, int height);
    /// Pixels per canvas unit.
    float scaleFactor() const;
    /// The window in canvas units: the rect the top elements are laid out in.
    Vec2 size() const { return screenSize() / scaleFactor(); }

    Vec2 screenToCanvas(Vec2 pixel) const;
    Vec2 canvasToScreen(Vec2 point) const;

protected:
    /// Join and leave the engine's list of active canvases.
    void onEnabled() override;
    void onDisabled() override;

private:
    void layOutElements(GameObject& object);

    int screenWidth_ = 0;  // 0 until the window's size is told
    int screenHeight_ = 0;
};

template <>
struct FieldCodec<Canvas::ScreenMatchMode> {
    static void decode(const Value& v, Canvas::ScreenMatchMode& out, const FieldContext& ctx);
    static Value encode(Canvas::ScreenMatchMode mode);
};

}  // namespace freerun
