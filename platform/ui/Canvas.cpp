/*
 * Converts between window pixels and canvas units through one scale factor, worked out on each
 * call from the stored window size and the project's reference size. setScreenSize() stores a new
 * size and then pushes a layout down the object tree, so elements follow the window. While
 * enabled, the canvas is also listed among the engine's active canvases.
 */
#include "platform/ui/Canvas.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/ActiveComponents.h"

namespace freerun {

const FieldTable& Canvas::fields() {
    static const FieldTable table = FieldTable::of<Canvas>("Canvas", [](auto& t) {
        t.field("screenMatchMode", &Canvas::screenMatchMode)
            .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight).range(0, 1)
            .state("screenWidth", &Canvas::screenWidth_)
            .state("screenHeight", &Canvas::screenHeight_);
    });
    return table;
}

void Canvas::onEnabled() { ActiveComponents<Canvas>::of(engine()).join(*this); }

void Canvas::onDisabled() { ActiveComponents<Canvas>::of(engine()).leave(*this); }

Vec2 Canvas::referenceSize() const {
    const Project& project = engine().project();
    return {static_cast<float>(project.canvasWidth), static_cast<float>(project.canvasHeight)};
}

Vec2 Canvas::screenSize() const {
    // The width alone tells whether a size was given, as setScreenSize() refuses zero and stores
    // both sides together.
    if (screenWidth_ == 0) return referenceSize();
    return {static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)};
}

void Canvas::setScreenSize(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("a window of " + std::to_string(width) + " x " + std::to_string(height) +
                                    " pixels has no area");
    // An unchanged size stops here, so a caller may repeat it without paying for a layout of the
    // whole tree.
    if (width == screenWidth_ && height == screenHeight_) return;
    screenWidth_ = width;
    screenHeight_ = height;
    layOutElements(gameObject());
}

void Canvas::layOutElements(GameObject& object) {
    // An element lays its own children out; below a plain object, look further down.
    for (const auto& child : object.children()) {
        if (RectTransform* element = child->getComponent<RectTransform>()) element->layout();
        else layOutElements(*child);
    }
}

float Canvas::scaleFactor() const {
    // Blending the logarithms keeps a window twice as wide and half as high at scale 1 when
    // matching halfway, which a linear blend would not.
    Vec2 screen = screenSize();
    Vec2 reference = referenceSize();
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    // The smaller ratio wins, so the reference fits both ways: a window twice as wide and half as
    // high scales by 0.5.
    if (screenMatchMode == ScreenMatchMode::Expand) return std::exp2(std::min(logWidth, logHeight));
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Matching halfway, ratios of 2 and 0.5 have logarithms 1 and -1, which blend to 0 and so to
    // scale 1.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vec2 Canvas::screenToCanvas(Vec2 pixel) const {
    // The flip is done in pixels, before the division: in a window 600 high at scale 2, pixel y
    // 100 becomes (600 - 100) / 2 = 250.
    return Vec2{pixel.x, screenSize().y - pixel.y} / scaleFactor();
}

Vec2 Canvas::canvasToScreen(Vec2 point) const {
    // Undoes screenToCanvas() in reverse order, scaling first: 250 * 2 = 500, then 600 - 500 =
    // 100.
    Vec2 scaled = point * scaleFactor();
    return {scaled.x, screenSize().y - scaled.y};
}

void FieldCodec<Canvas::ScreenMatchMode>::decode(const Value& v, Canvas::ScreenMatchMode& out, const FieldContext&) {
    if (v.isString() && v.asString() == "MatchWidthOrHeight") {
        out = Canvas::ScreenMatchMode::MatchWidthOrHeight;
    } else if (v.isString() && v.asString() == "Expand") {
        out = Canvas::ScreenMatchMode::Expand;
    } else {
        // `out` is still untouched here, so a rejected value leaves the earlier mode in place.
        throw FieldError("expected \"MatchWidthOrHeight\" or \"Expand\", got " + v.describe());
    }
}

Value FieldCodec<Canvas::ScreenMatchMode>::encode(Canvas::ScreenMatchMode mode) {
    return mode == Canvas::ScreenMatchMode::Expand ? "Expand" : "MatchWidthOrHeight";
}

}  // namespace freerun
