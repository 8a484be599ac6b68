#include "platform/render/CanvasDrawList.h"

#include <algorithm>

#include "platform/core/ActiveComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Lifecycle.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace freerun {

namespace {

constexpr Color sliderFill{0.35f, 0.65f, 1.0f, 1.0f};
constexpr Color toggleMark{0.3f, 0.75f, 0.4f, 1.0f};
/// A toggle that is on shows a bar along the foot of its rect, this share of its height.
constexpr float toggleMarkHeight = 0.12f;

/// Whether an object above `object` holds a canvas that is switched on: that canvas draws it.
bool insideAnotherCanvas(const GameObject& object) {
    for (const GameObject* o = object.parent(); o; o = o->parent())
        if (const Canvas* canvas = o->getComponent<Canvas>(); canvas && canvas->enabled()) return true;
    return false;
}

CanvasQuad block(Rect rect, Color color, const std::optional<Rect>& clip) {
    CanvasQuad q;
    q.rect = rect;
    q.color = color;
    q.clip = clip;
    return q;
}

void addText(const Text& text, Rect box, const std::optional<Rect>& clip, std::vector<CanvasQuad>& out) {
    const Font* font = text.face();
    if (!font || text.text.empty()) return;
    const float unitsPerPixel = 1 / text.pixelsPerUnit();
    const float width = text.preferredWidth();
    const float ascent = font->ascender(text.fontSize) * unitsPerPixel;
    const float descent = font->descender(text.fontSize) * unitsPerPixel;
    const int column = static_cast<int>(text.alignment) % 3;
    const int row = static_cast<int>(text.alignment) / 3;
    const float left = column == 0 ? box.x : column == 1 ? box.x + (box.width - width) / 2 : box.x + box.width - width;
    const float baseline = row == 0   ? box.y + box.height - ascent
                           : row == 1 ? box.y + (box.height - ascent - descent) / 2 + descent
                                      : box.y + descent;
    for (const Font::PlacedGlyph& g : text.glyphs()) {
        CanvasQuad q;
        q.kind = CanvasQuad::Kind::Glyph;
        q.color = text.color;
        q.clip = clip;
        q.font = font;
        q.glyph = g.glyph;
        q.pixelSize = text.fontSize;
        q.origin = {left + g.penX * unitsPerPixel, baseline};
        q.unitsPerPixel = unitsPerPixel;
        out.push_back(q);
    }
}

/// Where an element draws: its rect and what clips it.
struct Placement {
    Rect box;
    std::optional<Rect> clip;
};

/// The elements of `object` and of its active descendants, in hierarchy order.
void addElements(const GameObject& object, std::vector<CanvasQuad>& out) {
    if (!object.activeSelf() || object.isDestroyed()) return;
    if (const RectTransform* rt = object.getComponent<RectTransform>()) {
        // Worked out at the first thing the element draws; most of a canvas's objects draw nothing.
        std::optional<Placement> placement;
        auto placed = [&]() -> const Placement& {
            if (!placement) placement = Placement{rt->canvasRect(), RectMask::clipRectOf(object)};
            return *placement;
        };
        for (auto& owned : object.components()) {
            const Component* c = owned.get();
            if (!c->enabled() || Lifecycle::isDestroyed(*c)) continue;
            if (auto* image = dynamic_cast<const Image*>(c)) {
                out.push_back(block(placed().box, image->color, placed().clip));
            } else if (auto* slider = dynamic_cast<const Slider*>(c)) {
                const Rect& box = placed().box;
                const float span = slider->maxValue - slider->minValue;
                const float share = span != 0 ? std::clamp((slider->value - slider->minValue) / span, 0.0f, 1.0f) : 0;
                out.push_back(block({box.x, box.y, box.width * share, box.height}, sliderFill, placed().clip));
            } else if (auto* toggle = dynamic_cast<const Toggle*>(c); toggle && toggle->isOn) {
                const Rect& box = placed().box;
                out.push_back(block({box.x, box.y, box.width, box.height * toggleMarkHeight}, toggleMark, placed().clip));
            } else if (auto* drawing = dynamic_cast<const Drawing*>(c)) {
                const Rect& box = placed().box;
                const Vec2 centre{box.x + box.width / 2, box.y + box.height / 2};
                for (const Drawing::Shape& shape : drawing->shapes()) {
                    CanvasQuad q;
                    q.kind = CanvasQuad::Kind::Shape;
                    q.color = shape.color;
                    q.clip = placed().clip;
                    for (std::size_t i = 0; i < q.corners.size(); ++i) q.corners[i] = centre + shape.corners[i];
                    out.push_back(q);
                }
            } else if (auto* text = dynamic_cast<const Text*>(c)) {
                addText(*text, placed().box, placed().clip, out);
            }
        }
    }
    for (auto& child : object.children()) addElements(*child, out);
}

}  // namespace

std::vector<CanvasQuad> CanvasDrawList::of(Engine& engine) {
    std::vector<CanvasQuad> out;
    for (const Canvas* canvas : ActiveComponents<Canvas>::of(engine).inOrder())
        if (!Lifecycle::isDestroyed(*canvas) && !insideAnotherCanvas(canvas->gameObject()))
            addElements(canvas->gameObject(), out);
    return out;
}

}  // namespace freerun
