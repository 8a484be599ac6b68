#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vec2.h"
#include "platform/ui/Rect.h"

namespace freerun {

class Appear;
class Drawing;
class Engine;
class Font;
class GameObject;
class Image;
class PointerInput;
class Text;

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
    /// A block's rounded corners, and how wide its edge fades out (a soft shadow), canvas units;
    /// with an outline above 0 only a frame that wide inside the rect is drawn.
    float radius = 0, softness = 0, outline = 0;
    /// A block showing a picture (an Image's sprite), tinted by its colour: the name of the picture,
    /// which lives as long as the image; a picture not drawn yet shows the colour alone.
    const std::string* picture = nullptr;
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
/// every active element's image (after its shadow), slider fill, toggle mark, drawing and text,
/// parents before children and siblings in order, so later ones are drawn on top. A button's or
/// toggle's image is lighter under the mouse and darker while held; a panel that has just
/// appeared (Appear) fades and rises in.
class CanvasDrawList {
public:
    static std::vector<CanvasQuad> of(Engine& engine);

    /// The same, made again in the list of the last call: a drawing whose shapes, rect and clip
    /// are as they were, with as much drawn before it and no panel coming in round it, keeps its
    /// quads there untouched. The list stays good until the next call.
    const std::vector<CanvasQuad>& update(Engine& engine);

private:
    /// The quads a drawing made, and from what.
    struct Kept {
        const Drawing* drawing = nullptr;
        std::uint64_t revision = 0;
        Rect box;
        std::optional<Rect> clip;
        std::size_t first = 0, count = 0;
    };
    /// Where an element draws: its rect and what clips it.
    struct Placement {
        Rect box;
        std::optional<Rect> clip;
        /// Wholly outside what clips it.
        bool hidden = false;
    };

    void addElements(const GameObject& object);
    void addImage(const Image& image, const Placement& placed);
    /// Moves what a panel coming in drew, from `first` on, into where it is on its way.
    void comingIn(const Appear& appear, std::size_t first);
    void addDrawing(const Drawing& drawing, const Placement& placed);
    void addText(const Text& text, const Placement& placed);
    /// The next quad of this pass, written over what the last one left there.
    CanvasQuad& next();

    std::vector<CanvasQuad> quads_;
    std::size_t size_ = 0;
    std::vector<Kept> kept_, keeping_;
    const PointerInput* pointers_ = nullptr;
    /// How many panels round the element being added are coming in.
    int appearing_ = 0;
};

}  // namespace freerun
