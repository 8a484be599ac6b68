#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace freerun {

const FieldTable& Canvas::fields() {
    static const FieldTable table = FieldTable::of<Canvas>("Canvas", [](auto& t) {
        t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .state("screenWidth", &Canvas::screenWidth_)
            .state("screenHeight", &Canvas::screenHeight_);
    });
    return table;
}

Vec2 Canvas::referenceSize() const {
    const Project& project = engine().project();
    return {static_cast<float>(project.canvasWidth), static_cast<float>(project.canvasHeight)};
}

Vec2 Canvas::screenSize() const {
    if (screenWidth_ == 0) return referenceSize();
    return {static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)};
}

void Canvas::setScreenSize(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("a window of " + std::to_string(width) + " x " + std::to_string(height) +
                                    " pixels has no area");
    screenWidth_ = width;
    screenHeight_ = height;
}

float Canvas::scaleFactor() const {
    // Blending the logarithms keeps a window twice as wide and half as high at scale 1 when
    // matching halfway, which a linear blend would not.
    Vec2 screen = screenSize();
    Vec2 reference = referenceSize();
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vec2 Canvas::screenToCanvas(Vec2 pixel) const {
    Vec2 screen = screenSize();
    float scale = scaleFactor();
    Vec2 fromCentre{pixel.x - screen.x / 2, screen.y / 2 - pixel.y};
    return fromCentre / scale + referenceSize() / 2;
}

Vec2 Canvas::canvasToScreen(Vec2 point) const {
    Vec2 screen = screenSize();
    Vec2 fromCentre = (point - referenceSize() / 2) * scaleFactor();
    return {screen.x / 2 + fromCentre.x, screen.y / 2 - fromCentre.y};
}

}  // namespace freerun
