#include "platform/render/CanvasDrawList.h"

#include <algorithm>

#include "platform/core/ActiveComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Lifecycle.h"
#include "platform/ui/Appear.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerInput.h"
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

/// How much lighter a button's image is under the mouse, and darker while held down.
constexpr float hoverLift = 0.14f;
constexpr float pressedDrop = 0.25f;
/// A shadow falls this share of its width below what casts it, and is this dark at most.
constexpr float shadowDrop = 0.35f;
constexpr float shadowAlpha = 0.55f;

Color lifted(Color c, float by) { return {c.r + (1 - c.r) * by, c.g + (1 - c.g) * by, c.b + (1 - c.b) * by, c.a}; }
Color dropped(Color c, float by) { return {c.r * (1 - by), c.g * (1 - by), c.b * (1 - by), c.a}; }

/// The image's colour as the pointer leaves it: lighter under the mouse, darker held down.
Color stateColor(const Image& image, const PointerInput* pointers) {
    const GameObject& object = image.gameObject();
    const Component* widget = object.getComponent<Button>();
    if (!widget) widget = object.getComponent<Toggle>();
    if (!widget || !pointers) return image.color;
    if (pointers->holds(*widget)) return dropped(image.color, pressedDrop);
    if (pointers->hovers(*widget)) return lifted(image.color, hoverLift);
    return image.color;
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

/// Whether an object above `object` holds a canvas that is switched on: that canvas draws it.
bool insideAnotherCanvas(const GameObject& object) {
    for (const GameObject* o = object.parent(); o; o = o->parent())
        if (const Canvas* canvas = o->getComponent<Canvas>(); canvas && canvas->enabled()) return true;
    return false;
}

/// `c` as a T, for the final element types: one comparison of its table, where a cast would
/// search the class hierarchy for every component of every element of every frame.
template <class T>
const T* as(const Component& c) {
    return &c.table() == &T::fields() ? static_cast<const T*>(&c) : nullptr;
}

}  // namespace

std::vector<CanvasQuad> CanvasDrawList::of(Engine& engine) {
    CanvasDrawList list;
    return list.update(engine);
}

const std::vector<CanvasQuad>& CanvasDrawList::update(Engine& engine) {
    size_ = 0;
    keeping_.clear();
    pointers_ = &engine.system<PointerInput>();
    for (const Canvas* canvas : ActiveComponents<Canvas>::of(engine).inOrder())
        if (!Lifecycle::isDestroyed(*canvas) && !insideAnotherCanvas(canvas->gameObject()))
            addElements(canvas->gameObject());
    quads_.resize(size_);
    std::swap(kept_, keeping_);
    return quads_;
}

CanvasQuad& CanvasDrawList::next() {
    if (size_ == quads_.size()) quads_.emplace_back();
    CanvasQuad& q = quads_[size_++];
    q = CanvasQuad{};
    return q;
}

void CanvasDrawList::addText(const Text& text, const Placement& placed) {
    const Font* font = text.face();
    if (!font || text.text.empty()) return;
    const Rect& box = placed.box;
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
        CanvasQuad& q = next();
        q.kind = CanvasQuad::Kind::Glyph;
        q.color = text.color;
        q.clip = placed.clip;
        q.font = font;
        q.glyph = g.glyph;
        q.pixelSize = text.fontSize;
        q.origin = {left + g.penX * unitsPerPixel, baseline};
        q.unitsPerPixel = unitsPerPixel;
    }
}

void CanvasDrawList::addImage(const Image& image, const Placement& placed) {
    const Color color = stateColor(image, pointers_);
    const Rect& box = placed.box;
    if (image.shadow > 0 && color.a > 0) {
        const float s = image.shadow;
        CanvasQuad& shade = next();
        shade.rect = {box.x - s, box.y - s - s * shadowDrop, box.width + 2 * s, box.height + 2 * s};
        shade.color = {0, 0, 0, shadowAlpha * color.a};
        shade.clip = placed.clip;
        shade.radius = image.cornerRadius + s;
        shade.softness = s * 1.6f;
    }
    CanvasQuad& q = next();
    q.rect = box;
    q.color = color;
    q.clip = placed.clip;
    q.radius = image.cornerRadius;
    q.outline = image.outline;
    if (!image.sprite.empty()) q.picture = &image.sprite;
}

void CanvasDrawList::comingIn(const Appear& appear, std::size_t first) {
    const float p = appear.progress();
    const float drop = (1 - p) * appear.rise;
    for (std::size_t i = first; i < size_; ++i) {
        CanvasQuad& q = quads_[i];
        q.color.a *= p;
        q.rect.y -= drop;
        q.origin.y -= drop;
        for (Vec2& corner : q.corners) corner.y -= drop;
    }
}

void CanvasDrawList::addDrawing(const Drawing& drawing, const Placement& placed) {
    const std::size_t count = drawing.shapes().size();
    // A panel coming in moves what it draws after it is made, so those quads are made anew.
    if (appearing_ == 0) {
        const Kept now{&drawing, drawing.revision(), placed.box, placed.clip, size_, count};
        keeping_.push_back(now);
        for (const Kept& k : kept_)
            if (k.drawing == now.drawing && k.revision == now.revision && k.box == now.box && k.clip == now.clip &&
                k.first == now.first && k.count == now.count) {
                size_ += count;
                return;
            }
    }
    const Rect& box = placed.box;
    const Vec2 centre{box.x + box.width / 2, box.y + box.height / 2};
    // A map's worth of shapes: written straight into room made for them all.
    if (quads_.size() < size_ + count) quads_.resize(size_ + count);
    CanvasQuad q;
    q.kind = CanvasQuad::Kind::Shape;
    q.clip = placed.clip;
    CanvasQuad* out = quads_.data() + size_;
    for (const Drawing::Shape& shape : drawing.shapes()) {
        q.color = shape.color;
        for (std::size_t i = 0; i < q.corners.size(); ++i) q.corners[i] = centre + shape.corners[i];
        *out++ = q;
    }
    size_ += count;
}

/// The elements of `object` and of its active descendants, in hierarchy order.
void CanvasDrawList::addElements(const GameObject& object) {
    if (!object.activeSelf() || object.isDestroyed()) return;
    const Appear* appear = object.getComponent<Appear>();
    if (appear && (!appear->enabled() || appear->progress() >= 1)) appear = nullptr;
    const std::size_t first = size_;
    if (appear) ++appearing_;
    if (const RectTransform* rt = object.getComponent<RectTransform>()) {
        // Worked out at the first thing the element draws; most of a canvas's objects draw nothing.
        std::optional<Placement> placement;
        auto placed = [&]() -> const Placement& {
            if (!placement) {
                placement = Placement{rt->canvasRect(), RectMask::clipRectOf(object)};
                placement->hidden = placement->clip && !overlaps(placement->box, *placement->clip);
            }
            return *placement;
        };
        auto block = [&](Rect rect, Color color) {
            CanvasQuad& q = next();
            q.rect = rect;
            q.color = color;
            q.clip = placed().clip;
        };
        for (auto& owned : object.components()) {
            const Component& c = *owned;
            if (!c.enabled() || Lifecycle::isDestroyed(c)) continue;
            const bool draws = as<Image>(c) || as<Slider>(c) || as<Toggle>(c) || as<Drawing>(c) || as<Text>(c);
            // Scrolled out of its list's window, an element shows nothing (its children may).
            if (draws && placed().hidden) break;
            if (auto* image = as<Image>(c)) {
                addImage(*image, placed());
            } else if (auto* slider = as<Slider>(c)) {
                const Rect& box = placed().box;
                const float span = slider->maxValue - slider->minValue;
                const float share = span != 0 ? std::clamp((slider->value - slider->minValue) / span, 0.0f, 1.0f) : 0;
                block({box.x, box.y, box.width * share, box.height}, sliderFill);
            } else if (auto* toggle = as<Toggle>(c); toggle && toggle->isOn) {
                const Rect& box = placed().box;
                block({box.x, box.y, box.width, box.height * toggleMarkHeight}, toggleMark);
            } else if (auto* drawing = as<Drawing>(c)) {
                addDrawing(*drawing, placed());
            } else if (auto* text = as<Text>(c)) {
                addText(*text, placed());
            }
        }
    }
    for (auto& child : object.children()) addElements(*child);
    if (appear) {
        comingIn(*appear, first);
        --appearing_;
    }
}

}  // namespace freerun
