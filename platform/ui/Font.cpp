/*
 * Measures, lays out and rasterizes single lines of text with FreeType. UTF-16 text is read code
 * point by code point, mapped to glyph numbers, and summed as kerning and advances in design
 * units; pixels come in only at the end, through the pixel size over the units per em. lineWidth()
 * and layoutLine() walk the text the same way, so their positions agree. The glyph, advance and
 * kerning caches fill as text is measured, even through const methods, under the face's lock.
 */
#include "platform/ui/Font.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace freerun {

namespace {

struct KnownFont {
    std::string_view name;
    const char* path;
};

constexpr KnownFont knownFonts[] = {
    {"DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
};

/// Reads one code point from `text` at `i` and moves `i` past it.
char32_t nextCodePoint(std::u16string_view text, std::size_t& i) {
    char16_t unit = text[i++];
    bool high = unit >= 0xD800 && unit <= 0xDBFF;
    // Only a low surrogate is consumed as the second half; after a lone high one, the next unit is
    // left to be read on its own.
    if (high && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
        char16_t low = text[i++];
        // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
    }
    if (high || (unit >= 0xDC00 && unit <= 0xDFFF)) return 0xFFFF;  // no glyph: notdef
    return unit;
}

}  // namespace

/// FreeType faces are not thread-safe, so every use of the face and the caches holds `lock`.
/// Advances and kerning are kept in design units, which serve every pixel size.
struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::mutex lock;
    std::unordered_map<char32_t, FT_UInt> glyphs;
    std::unordered_map<FT_UInt, FT_Pos> advances;
    std::map<std::pair<FT_UInt, FT_UInt>, FT_Pos> kerning;

    FT_UInt glyph(char32_t c) {
        auto [it, added] = glyphs.try_emplace(c, 0);
        // FreeType answers 0, the notdef glyph, for a character the font lacks, and that answer is
        // cached like any other.
        if (added) it->second = FT_Get_Char_Index(face, c);
        return it->second;
    }
    FT_Pos advance(FT_UInt g) {
        auto [it, added] = advances.try_emplace(g, 0);
        // A glyph that fails to load keeps the cached 0, so it adds no width and is not tried
        // again.
        if (added && FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE) == 0) it->second = face->glyph->advance.x;
        return it->second;
    }
    FT_Pos kern(FT_UInt left, FT_UInt right) {
        if (!FT_HAS_KERNING(face)) return 0;
        auto [it, added] = kerning.try_emplace({left, right}, 0);
        FT_Vector k{};
        // Unscaled kerning is in design units like the advances, so the two can be added directly.
        if (added && FT_Get_Kerning(face, left, right, FT_KERNING_UNSCALED, &k) == 0) it->second = k.x;
        return it->second;
    }
};

Font::Font(const std::string& path) : face_(std::make_unique<Face>()) {
    if (FT_Init_FreeType(&face_->library) != 0) throw std::runtime_error("FreeType failed to start");
    if (FT_New_Face(face_->library, path.c_str(), 0, &face_->face) != 0) {
        // The destructor does not run when a constructor throws, so the library has to be released
        // here.
        FT_Done_FreeType(face_->library);
        throw std::runtime_error("cannot read the font file " + path);
    }
}

Font::~Font() {
    // The face goes first because it belongs to the library, which would destroy it on closing.
    FT_Done_Face(face_->face);
    FT_Done_FreeType(face_->library);
}

const Font* Font::named(std::string_view name) {
    static std::mutex lock;
    static std::map<std::string_view, std::unique_ptr<Font>> opened;
    for (const KnownFont& known : knownFonts) {
        if (known.name != name) continue;
        std::lock_guard guard(lock);
        // Keyed by the table's own name, whose literal outlives the map; the caller's view may
        // not.
        auto& font = opened[known.name];
        // If opening throws, the entry stays null and the next call tries again.
        if (!font) font = std::make_unique<Font>(known.path);
        return font.get();
    }
    return nullptr;
}

float Font::lineWidth(std::u16string_view text, int pixelSize) const {
    std::lock_guard guard(face_->lock);
    FT_Pos units = 0;
    FT_UInt previous = 0;
    // There is no step in the loop header because nextCodePoint() moves `i` by one or two units.
    for (std::size_t i = 0; i < text.size();) {
        bool first = i == 0;
        FT_UInt g = face_->glyph(nextCodePoint(text, i));
        if (!first) units += face_->kern(previous, g);
        units += face_->advance(g);
        previous = g;
    }
    // Scaling the whole sum once avoids rounding at each glyph: 3072 units at 16 pixels with 2048
    // per em make 24.
    return float(units) * float(pixelSize) / float(face_->face->units_per_EM);
}

std::vector<Font::PlacedGlyph> Font::layoutLine(std::u16string_view text, int pixelSize) const {
    std::lock_guard guard(face_->lock);
    const float scale = float(pixelSize) / float(face_->face->units_per_EM);
    std::vector<PlacedGlyph> placed;
    FT_Pos units = 0;
    FT_UInt previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        bool first = i == 0;
        FT_UInt g = face_->glyph(nextCodePoint(text, i));
        if (!first) units += face_->kern(previous, g);
        // The pen is recorded after kerning against the previous glyph but before this glyph's own
        // advance.
        placed.push_back({g, float(units) * scale});
        units += face_->advance(g);
        previous = g;
    }
    return placed;
}

// Unhinted, as the widths are, so a glyph sits where the measured line puts it.
Font::GlyphBitmap Font::rasterize(std::uint32_t glyph, int pixelSize) const {
    std::lock_guard guard(face_->lock);
    GlyphBitmap out;
    // A width of 0 tells FreeType to use the height for both. A size below 1, or any failure here
    // or in the load below, returns an empty bitmap.
    if (pixelSize < 1 || FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return out;
    if (FT_Load_Glyph(face_->face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0) return out;
    // The slot belongs to the face and the next load overwrites it, so the pixels are copied out
    // while the lock is held.
    const FT_GlyphSlot slot = face_->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    // The copy is packed without padding, while FreeType's rows lie `pitch` bytes apart, which may
    // be more than the width.
    out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int row = 0; row < out.height; ++row)
        for (int col = 0; col < out.width; ++col)
            out.coverage[static_cast<std::size_t>(row * out.width + col)] = bitmap.buffer[row * bitmap.pitch + col];
    return out;
}

float Font::ascender(int pixelSize) const {
    return float(face_->face->ascender) * float(pixelSize) / float(face_->face->units_per_EM);
}

float Font::descender(int pixelSize) const {
    // FreeType gives the descender as a negative number below the baseline, hence the sign change.
    return -float(face_->face->descender) * float(pixelSize) / float(face_->face->units_per_EM);
}

bool Font::hasKerning() const { return FT_HAS_KERNING(face_->face); }

}  // namespace freerun
