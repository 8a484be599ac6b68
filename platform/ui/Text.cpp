#include "platform/ui/Text.h"

#include <array>
#include <atomic>
#include <stdexcept>

#include "platform/ui/Font.h"

namespace freerun {

namespace {

constexpr std::array<std::string_view, 9> alignmentNames = {
    "UpperLeft", "UpperCenter", "UpperRight",
    "MiddleLeft", "MiddleCenter", "MiddleRight",
    "LowerLeft", "LowerCenter", "LowerRight",
};

std::atomic<long long> measurements{0};

/// Decodes UTF-8 into UTF-16. Each maximal ill-formed part (a stray byte, a sequence cut short,
/// an overlong form, an encoded surrogate) becomes one U+FFFD, as the Unicode standard recommends.
std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[k]); };
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char lead = byte(i);
        // The length of the sequence and the range its second byte must fall in.
        std::size_t length = 1;
        unsigned char low = 0x80, high = 0xBF;
        char32_t c = lead;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else if (lead >= 0x80) {
            length = 0;  // cannot start a sequence
        }
        std::size_t read = 1;
        for (; length > 1 && read < length && i + read < utf8.size(); ++read) {
            unsigned char next = byte(i + read);
            if (next < (read == 1 ? low : 0x80) || next > (read == 1 ? high : 0xBF)) break;
            c = (c << 6) | (next & 0x3F);
        }
        i += read;
        if (read != length) {
            out.push_back(u'\uFFFD');
        } else if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    return out;
}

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
        measured_ = {true, text, fontSize, font, measurePixels(text)};
    }
    return measured_.pixels / pixelsPerUnit_;
}

float Text::candidateWidth(std::string_view candidate) const { return measurePixels(candidate) / pixelsPerUnit_; }

void Text::setPixelsPerUnit(float pixels) {
    if (!(pixels > 0)) throw std::invalid_argument("pixels per unit must be positive");
    pixelsPerUnit_ = pixels;
}

std::size_t Text::lengthOf(std::string_view utf8) { return toUtf16(utf8).size(); }

const Font* Text::face() const { return fontSize < 1 ? nullptr : Font::named(font.name); }

std::vector<Font::PlacedGlyph> Text::glyphs() const {
    const Font* f = face();
    return f ? f->layoutLine(toUtf16(text), fontSize) : std::vector<Font::PlacedGlyph>{};
}

long long Text::measureCount() { return measurements.load(); }

float Text::measurePixels(std::string_view utf8) const {
    ++measurements;
    if (fontSize < 1) return 0;
    const Font* face = Font::named(font.name);
    if (!face) throw std::runtime_error("no font \"" + font.name + "\"");
    return face->lineWidth(toUtf16(utf8), fontSize);
}

}  // namespace freerun
