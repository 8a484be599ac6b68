#pragma once

#include <cstdint>
#include <map>
#include <tuple>

#include "platform/ui/Rect.h"

namespace freerun {

class Font;

/// The glyphs the canvas has drawn, rasterised once each into one coverage texture, packed row by
/// row. Its first texel is solid, so plain blocks of colour draw through the same texture. Made
/// and destroyed with a GL context current.
class GlyphAtlas {
public:
    /// Where a glyph's bitmap lies in the texture (in texels) and how it sits on the pen.
    struct Entry {
        Rect texels;
        int left = 0;
        int top = 0;
    };

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// The glyph at `pixelSize`, rasterised and packed on first use. A full atlas is emptied and
    /// packed again from the glyphs asked for from then on.
    const Entry& glyph(const Font& font, std::uint32_t glyph, int pixelSize);
    /// Binds the texture to texture unit 0.
    void bind() const;
    static constexpr int size = 1024;

private:
    void clear();

    unsigned texture_ = 0;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;
    std::map<std::tuple<const Font*, std::uint32_t, int>, Entry> entries_;
};

}  // namespace freerun
