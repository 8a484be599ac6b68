#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace freerun {

/// A TrueType font file, opened once, that measures lines of text. Widths come from the
/// font's own design units and kerning table, unhinted, so they scale linearly with the pixel
/// size. Characters the font has no glyph for measure as its notdef glyph. Safe to measure from
/// several threads at once.
class Font {
public:
    /// Opens the font file at `path`; throws std::runtime_error if it cannot be read as a font.
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The font the game knows as `name` ("DejaVuSans"), opened on first use and kept for the
    /// rest of the process; null for a name the game does not know. Throws std::runtime_error if
    /// the known font's file cannot be read.
    static const Font* named(std::string_view name);

    /// The pen advance in pixels of `text` (UTF-16) set on one line at `pixelSize`, kerning
    /// included. Unpaired surrogates measure as notdef.
    float lineWidth(std::u16string_view text, int pixelSize) const;
    /// Whether the font carries kerning pairs.
    bool hasKerning() const;

    /// One glyph of a laid-out line: the font's glyph number and its pen position in pixels
    /// from the line's start, kerning included, as lineWidth counts it.
    struct PlacedGlyph {
        std::uint32_t glyph = 0;
        float penX = 0;
    };
    /// The glyphs of `text` (UTF-16) on one line at `pixelSize`.
    std::vector<PlacedGlyph> layoutLine(std::u16string_view text, int pixelSize) const;

    /// A glyph's coverage at a pixel size: `width` × `height` bytes, top row first, placed
    /// `left` pixels right of the pen and with its top row `top` pixels above the baseline.
    struct GlyphBitmap {
        int width = 0;
        int height = 0;
        int left = 0;
        int top = 0;
        std::vector<std::uint8_t> coverage;
    };
    GlyphBitmap rasterize(std::uint32_t glyph, int pixelSize) const;
    /// How far the font's tallest glyphs reach above the baseline, and its lowest below it (a
    /// positive number), in pixels at `pixelSize`.
    float ascender(int pixelSize) const;
    float descender(int pixelSize) const;

private:
    struct Face;
    std::unique_ptr<Face> face_;
};

}  // namespace freerun
