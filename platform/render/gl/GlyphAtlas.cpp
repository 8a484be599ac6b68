/*
 * Packs glyph bitmaps into one single-channel texture and remembers where each went. glyph answers
 * from entries_ or rasterises, places the bitmap at the pen and uploads just that rectangle. The
 * pen moves right along a row, then up by the row's tallest glyph; when no row is left, clear
 * resets texture, entries and pen together, as they must always agree.
 */
#include "platform/render/gl/GlyphAtlas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "platform/ui/Font.h"

namespace freerun {

namespace {
/// Texels left between glyphs, so that filtering never bleeds a neighbour in.
constexpr int gap = 1;
}  // namespace

GlyphAtlas::GlyphAtlas() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    clear();
}

GlyphAtlas::~GlyphAtlas() { glDeleteTextures(1, &texture_); }

void GlyphAtlas::clear() {
    std::vector<std::uint8_t> empty(static_cast<std::size_t>(size) * size, 0);
    // A solid corner for plain blocks: sampled at its middle, it reads full coverage.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) empty[static_cast<std::size_t>(y * size + x)] = 255;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, empty.data());
    entries_.clear();
    // The first row starts right of the solid corner and is at least as high, so no glyph
    // overwrites it.
    penX_ = 4 + gap;
    penY_ = 0;
    rowHeight_ = 4;
}

// The returned reference holds until the atlas is next cleared; adding other glyphs does not move
// map entries.
const GlyphAtlas::Entry& GlyphAtlas::glyph(const Font& font, std::uint32_t glyph, int pixelSize) {
    const auto key = std::make_tuple(&font, glyph, pixelSize);
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    Font::GlyphBitmap bitmap = font.rasterize(glyph, pixelSize);
    // With a tallest glyph of 20, a row at 0 is followed by one at 0 + 20 + 1 = 21.
    if (penX_ + bitmap.width > size) {
        penX_ = 0;
        penY_ += rowHeight_ + gap;
        rowHeight_ = 0;
    }
    if (penY_ + bitmap.height > size) {
        clear();
        return this->glyph(font, glyph, pixelSize);
    }
    Entry entry{{float(penX_), float(penY_), float(bitmap.width), float(bitmap.height)}, bitmap.left, bitmap.top};
    if (bitmap.width > 0 && bitmap.height > 0) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        // Bitmap rows are packed without padding; GL's default alignment of 4 would read a 5 texel
        // wide glyph as if its rows were 8 bytes apart.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, bitmap.width, bitmap.height, GL_RED, GL_UNSIGNED_BYTE,
                        bitmap.coverage.data());
    }
    penX_ += bitmap.width + gap;
    rowHeight_ = std::max(rowHeight_, bitmap.height);
    return entries_.emplace(key, entry).first->second;
}

void GlyphAtlas::bind() const {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
}

}  // namespace freerun
