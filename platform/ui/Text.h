#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/FieldCodec.h"
#include "platform/ui/Font.h"

namespace freerun {

/// Where a text sits in its box.
enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

/// Written as its name ("MiddleCenter"); any other name is refused.
template <>
struct FieldCodec<TextAlignment> {
    static void decode(const Value& v, TextAlignment& out, const FieldContext& ctx);
    static Value encode(TextAlignment alignment);
};

/// A font the game knows, by name.
struct FontName {
    std::string name = "DejaVuSans";
    bool operator==(const FontName&) const = default;
};

/// Written as the name; a name the game has no font for is refused.
template <>
struct FieldCodec<FontName> {
    static void decode(const Value& v, FontName& out, const FieldContext& ctx);
    static Value encode(const FontName& font);
};

/// A line of UI text. It measures itself so that layouts can size boxes around it; widths are in
/// UI units, the canvas's pixels divided by its pixels per unit.
class Text final : public Behaviour<Text> {
public:
    static const FieldTable& fields();

    /// UTF-8.
    std::string text;
    /// In pixels.
    int fontSize = 14;
    TextAlignment alignment = TextAlignment::UpperLeft;
    Color color;
    FontName font;

    void setText(std::string value) { text = std::move(value); }
    /// The width the current text needs on one line; measured again only after the text, the
    /// size or the font changed. A size below 1 measures as nothing.
    float preferredWidth() const;
    /// The width `candidate` (UTF-8) would need on one line with this text's size and font.
    float candidateWidth(std::string_view candidate) const;
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    /// Set by the canvas; `pixels` must be positive (std::invalid_argument otherwise).
    void setPixelsPerUnit(float pixels);
    /// The font the text is set in (null for a size below 1), and its glyphs on one line at the
    /// text's size in pixels, for drawing; laid out again only after the text, the size or the
    /// font changed. Not counted as a measurement.
    const Font* face() const;
    const std::vector<Font::PlacedGlyph>& glyphs() const;
    /// The text's length in UTF-16 code units; malformed UTF-8 counts one unit per bad sequence.
    std::size_t length() const { return lengthOf(text); }
    /// The length of `utf8` in UTF-16 code units, counted as length() counts.
    static std::size_t lengthOf(std::string_view utf8);

    /// How many measurements every Text in the process has made: one per recomputed preferred
    /// width and one per candidate width.
    static long long measureCount();
    /// How many times every Text in the process has laid out its glyphs for drawing.
    static long long layoutCount();

private:
    float measurePixels(std::string_view utf8) const;

    struct Measured {
        bool valid = false;
        std::string text;
        int fontSize = 0;
        FontName font;
        float pixels = 0;
    };
    mutable Measured measured_;
    struct LaidOut {
        bool valid = false;
        std::string text;
        int fontSize = 0;
        FontName font;
        std::vector<Font::PlacedGlyph> glyphs;
    };
    mutable LaidOut laidOut_;
    float pixelsPerUnit_ = 1;
};

}  // namespace freerun
