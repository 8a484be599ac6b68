#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vec2.h"
#include "platform/ui/Rect.h"

namespace freerun {

class Engine;
class Font;

/// One thing the canvas draws, in canvas units (the window's lower-left corner at 0, y up): a
/// block of colour, a filled shape of four corners, or one glyph of a text, each seen through its
/// clip rect, if any.
struct CanvasQuad {
    enum class Kind { Block, Shape, Glyph };
    Kind kind = Kind::Block;
    Color color;
    std::optional<Rect> clip;
    /// A block's rect.
    Rect rect;
    /// A shape's corners, in order round it.
    std::array<Vec2, 4> corners;
    /// A glyph: the font, its glyph number and pixel size, and its pen position on the baseline;
    /// the glyph's own bitmap says how far it reaches from there, `unitsPerPixel` to the pixel.
    const Font* font = nullptr;
    std::uint32_t glyph = 0;
    int pixelSize = 0;
    Vec2 origin;
    float unitsPerPixel = 1;
};

/// What the open scenes' canvases show, back to front: canvases in hierarchy order and, in each,
/// every active element's image, slider fill, toggle mark, drawing and text, parents before children and
/// siblings in order, so later ones are drawn on top.
class CanvasDrawList {
public:
    static std::vector<CanvasQuad> of(Engine& engine);
};

}  // namespace freerun
