/*
 * Measures a line of text and places its glyphs through the named Font, and converts alignments
 * and font names to and from their written form. Width and glyphs have separate caches, each keyed
 * by the text, font size and font it was made from. The public fields can therefore be changed
 * freely: the next query compares them with the key and redoes the work only if they differ.
 */
#include "platform/ui/Text.h"

#include <array>
#include <atomic>
#include <stdexcept>

#include "platform/ui/Font.h"
#include "platform/ui/Utf16.h"

namespace freerun {

namespace {

// The position in this array is cast to TextAlignment and back, so the order must match the
// enumerators.
constexpr std::array<std::string_view, 9> alignmentNames = {
    "UpperLeft", "UpperCenter", "UpperRight",
    "MiddleLeft", "MiddleCenter", "MiddleRight",
    "LowerLeft", "LowerCenter", "LowerRight",
};

// Shared by all Text objects. They count work actually done, so an answer from a cache leaves them
// unchanged.
std::atomic<long long> measurements{0};
std::atomic<long long> layouts{0};

}  // namespace

void FieldCodec<TextAlignment>::decode(const Value& v, TextAlignment& out, const FieldContext&) {
    if (v.isString()) {
        for (std::size_t i = 0; i < alignmentNames.size(); ++i) {
            if (alignmentNames[i] == v.asString()) {
                out = static_cast<TextAlignment>(i);
                return;
            }
        }
    }
    throw FieldError("expected a text alignment (UpperLeft ... LowerRight), got " + v.describe());
}

Value FieldCodec<TextAlignment>::encode(TextAlignment alignment) {
    return std::string(alignmentNames[static_cast<std::size_t>(alignment)]);
}

void FieldCodec<FontName>::decode(const Value& v, FontName& out, const FieldContext&) {
    if (!v.isString()) throw FieldError("expected a font's name, got " + v.describe());
    const Font* known = nullptr;
    try {
        known = Font::named(v.asString());
    } catch (const std::runtime_error& e) {
        // Rethrown as a FieldError so that a font that fails to load is reported like other bad
        // field values, with its name.
        throw FieldError("font \"" + v.asString() + "\": " + e.what());
    }
    if (!known) throw FieldError("no font \"" + v.asString() + "\"");
    out.name = v.asString();
}

Value FieldCodec<FontName>::encode(const FontName& font) { return font.name; }

const FieldTable& Text::fields() {
    static const FieldTable table = FieldTable::of<Text>("Text", [](auto& t) {
        t.field("text", &Text::text)
            .field("fontSize", &Text::fontSize).range(1, 500)
            .field("alignment", &Text::alignment)
            .field("color", &Text::color)
            .field("font", &Text::font);
    });
    return table;
}

float Text::preferredWidth() const {
    if (!measured_.valid || measured_.text != text || measured_.fontSize != fontSize || measured_.font != font) {
        // The width is cached in pixels and divided on return, so changing the pixels per unit
        // needs no new measurement: 120 pixels are 60 units at 2 per unit and 30 at 4.
        measured_ = {true, text, fontSize, font, measurePixels(text)};
    }
    return measured_.pixels / pixelsPerUnit_;
}

// Bypasses the cache: each call measures afresh, and the stored width of the element's own text
// survives.
float Text::candidateWidth(std::string_view candidate) const { return measurePixels(candidate) / pixelsPerUnit_; }

void Text::setPixelsPerUnit(float pixels) {
    if (!(pixels > 0)) throw std::invalid_argument("pixels per unit must be positive");
    pixelsPerUnit_ = pixels;
}

// Counts UTF-16 code units, not bytes or characters: an accented letter of two UTF-8 bytes can
// count as 1, an emoji of four bytes as 2.
std::size_t Text::lengthOf(std::string_view utf8) { return toUtf16(utf8).size(); }

const Font* Text::face() const { return fontSize < 1 ? nullptr : Font::named(font.name); }

// The reference points into the cache, so its contents are replaced by the first call after the
// text, size or font changes.
const std::vector<Font::PlacedGlyph>& Text::glyphs() const {
    if (!laidOut_.valid || laidOut_.text != text || laidOut_.fontSize != fontSize || laidOut_.font != font) {
        ++layouts;
        const Font* f = face();
        laidOut_ = {true, text, fontSize, font,
                    f ? f->layoutLine(toUtf16(text), fontSize) : std::vector<Font::PlacedGlyph>{}};
    }
    return laidOut_.glyphs;
}

long long Text::measureCount() { return measurements.load(); }

long long Text::layoutCount() { return layouts.load(); }

float Text::measurePixels(std::string_view utf8) const {
    ++measurements;
    // A size below 1 has no width and needs no font, so even an unknown name passes here; from 1
    // up an unknown font throws.
    if (fontSize < 1) return 0;
    const Font* face = Font::named(font.name);
    if (!face) throw std::runtime_error("no font \"" + font.name + "\"");
    return face->lineWidth(toUtf16(utf8), fontSize);
}

}  // namespace freerun
