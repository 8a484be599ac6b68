/*
 * Turns a road's signal records into signs, and signs into poles and board meshes. `lay` fixes
 * each sign's place, axes, lines of text and size; `pole` and `build` work from that result alone.
 * Letters become flat rectangles traced from rasterized glyphs. Measuring and drawing share one
 * font, pixel size and scale, which keeps the drawn text within the width worked out for it.
 * Without the font a board is still made, but bare.
 */
#include "platform/world/SignLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/Utf16.h"

namespace freerun {

namespace {

constexpr Color boardGreen{0.06f, 0.40f, 0.20f, 1};
constexpr Color letterWhite{1, 1, 1, 1};
/// Glyphs are set at this size and scaled onto the board.
constexpr int pixelSize = 40;
/// How far the letters stand off the board's face, so they never fight it for depth.
constexpr float letterStandOff = 0.02f;

const Font* signFont() { return Font::named("DejaVuSans"); }

/// The covered pixels of a line of text as rectangles, in pixels from the line's start on its
/// baseline (y up): each run of covered pixels in a row, grown down over the rows that cover
/// exactly the same run.
struct PixelRect {
    // `x1` and `bottom` are outer borders, not the last covered pixel, so width is `x1 - x0` and
    // height `top - bottom`.
    int x0, x1, top, bottom;
};

std::vector<PixelRect> coverage(const Font& font, std::u16string_view line) {
    std::vector<PixelRect> rects;
    for (const Font::PlacedGlyph& g : font.layoutLine(line, pixelSize)) {
        const Font::GlyphBitmap b = font.rasterize(g.glyph, pixelSize);
        const int originX = static_cast<int>(std::lround(g.penX)) + b.left;
        auto covered = [&](int x, int y) { return b.coverage[static_cast<std::size_t>(y * b.width + x)] >= 128; };
        // Marks pixels already inside a rectangle, so that the rows a rectangle grew over do not
        // start it again.
        std::vector<bool> used(static_cast<std::size_t>(b.width * b.height));
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width;) {
                if (!covered(x, y) || used[static_cast<std::size_t>(y * b.width + x)]) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < b.width && covered(end, y)) ++end;
                int last = y;
                // The run must match at both ends, not just be covered. The search for `end` above
                // ignores `used`, so taking only the right part of a wider run would let that
                // row's own rectangle overlap this one.
                auto sameRun = [&](int row) {
                    for (int k = x; k < end; ++k)
                        if (!covered(k, row)) return false;
                    return (x == 0 || !covered(x - 1, row)) && (end == b.width || !covered(end, row));
                };
                while (last + 1 < b.height && sameRun(last + 1)) ++last;
                for (int row = y; row <= last; ++row)
                    for (int k = x; k < end; ++k) used[static_cast<std::size_t>(row * b.width + k)] = true;
                // Bitmap rows count down while y counts up. With `b.top` 30 and rows 2 to 4, the
                // rectangle reaches from 28 down to 25, three pixels high.
                rects.push_back({originX + x, originX + end, b.top - y, b.top - last - 1});
                x = end;
            }
    }
    return rects;
}

}  // namespace

std::vector<SignLayout::Sign> SignLayout::lay(std::size_t roadIndex, const OpenDriveRoad& road) {
    std::vector<Sign> signs;
    const Font* font = signFont();
    for (const auto& signal : road.record().signals) {
        Sign sign;
        sign.road = roadIndex;
        sign.s = signal.s;
        sign.id = signal.id;
        const OpenDriveRoad::Frame f = road.frame(signal.s);
        sign.foot = (f.point + f.left * signal.t).toFloat();
        // Traffic along s reads a board that faces back down the road, its right to their right.
        const float along = signal.orientation == "-" ? -1.0f : 1.0f;
        // Flattened to the horizontal and brought back to unit length, so the board stands upright
        // on a slope. Any orientation other than "-" is treated as traffic along s; "-" flips both
        // `facing` and `across`.
        const Vec3 forward = Vec3{static_cast<float>(f.forward.x), 0, static_cast<float>(f.forward.z)}.normalized() * along;
        sign.facing = -forward;
        sign.across = (Vec3{static_cast<float>(f.left.x), 0, static_cast<float>(f.left.z)}.normalized()) * -along;
        sign.bottom = static_cast<float>(signal.zOffset);
        std::size_t from = 0;
        // The `<=` lets an empty rest count as a line: "A\nB" gives two lines, "A\n" gives "A" and
        // an empty one, and an empty text gives one empty line.
        while (from <= signal.text.size()) {
            const std::size_t end = std::min(signal.text.find('\n', from), signal.text.size());
            sign.lines.push_back(toUtf16(std::string_view(signal.text).substr(from, end - from)));
            from = end + 1;
        }
        // Scales the font's ascender to `lineHeight`, turning pixels into metres.
        const float scale = font ? lineHeight / font->ascender(pixelSize) : 0;
        float widest = 0;
        for (const std::u16string& line : sign.lines)
            if (font) widest = std::max(widest, font->lineWidth(line, pixelSize) * scale);
        // The recorded size is a minimum. Two lines need 2 * 0.7 * 1.4 + 0.6 = 2.56 m, so a
        // recorded height of 2 grows to 2.56 while one of 3 stays.
        sign.height = std::max(static_cast<float>(signal.height),
                               static_cast<float>(sign.lines.size()) * lineHeight * 1.4f + 2 * margin);
        sign.width = std::max(static_cast<float>(signal.width), widest + 2 * margin);
        signs.push_back(std::move(sign));
    }
    return signs;
}

PillarLayout::Column SignLayout::pole(const Sign& sign) {
    PillarLayout::Column column;
    column.road = sign.road;
    column.s = sign.s;
    column.foot = sign.foot;
    // The pole ends level with the board's upper edge.
    column.top = sign.foot.y + sign.bottom + sign.height;
    column.halfSide = poleHalfSide;
    // Yaw is measured from +z towards +x: facing +z gives 0 degrees, facing +x gives 90.
    column.yawDegrees = std::atan2(sign.facing.x, sign.facing.z) * 180 / 3.14159265f;
    column.object = sign.id;
    return column;
}

void SignLayout::build(const Sign& sign, RoadMeshWriter& out) {
    const Vec3 up{0, 1, 0};
    // The board hangs just in front of its pole, as the driver sees it.
    const Vec3 centre = sign.foot + up * (sign.bottom + sign.height / 2) + sign.facing * (poleHalfSide + 0.06f);
    const Vec3 halfAcross = sign.across * (sign.width / 2), halfUp = up * (sign.height / 2);
    const Vec2 st{static_cast<float>(sign.s), 0};
    // The board: its face towards the traffic, its back the same green.
    const Vec3 face = centre + sign.facing * 0.05f, back = centre - sign.facing * 0.05f;
    out.face(face - halfAcross - halfUp, face + halfAcross - halfUp, face + halfAcross + halfUp, face - halfAcross + halfUp,
             sign.facing, boardGreen, st);
    out.face(back - halfAcross - halfUp, back + halfAcross - halfUp, back + halfAcross + halfUp, back - halfAcross + halfUp,
             -sign.facing, boardGreen, st);
    const Font* font = signFont();
    if (!font) return;
    const float scale = lineHeight / font->ascender(pixelSize);
    // Distances from the pole's axis along `facing`: pole side 0.15, board back 0.16, board face
    // 0.26, letters 0.28. Changing one offset must keep this order, or surfaces will cut into each
    // other.
    const Vec3 plane = face + sign.facing * letterStandOff;
    const Vec3 topLeft = plane - halfAcross + halfUp;
    for (std::size_t i = 0; i < sign.lines.size(); ++i) {
        // The first baseline lies 1 m below the upper edge (margin 0.3 plus a letter height of
        // 0.7), and each further one 0.98 m lower. In a board sized for two lines this leaves 0.58
        // m under the last baseline, for descenders and the margin.
        const Vec3 baseline = topLeft + sign.across * margin - up * (margin + lineHeight * (1.4f * static_cast<float>(i) + 1));
        for (const PixelRect& r : coverage(*font, sign.lines[i])) {
            const Vec3 a = baseline + sign.across * (static_cast<float>(r.x0) * scale) + up * (static_cast<float>(r.bottom) * scale);
            const Vec3 b = baseline + sign.across * (static_cast<float>(r.x1) * scale) + up * (static_cast<float>(r.bottom) * scale);
            const Vec3 c = baseline + sign.across * (static_cast<float>(r.x1) * scale) + up * (static_cast<float>(r.top) * scale);
            const Vec3 d = baseline + sign.across * (static_cast<float>(r.x0) * scale) + up * (static_cast<float>(r.top) * scale);
            out.face(a, b, c, d, sign.facing, letterWhite, st);
        }
    }
}

}  // namespace freerun
