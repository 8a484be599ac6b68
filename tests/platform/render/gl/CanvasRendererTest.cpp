/*
 * Draws small lists of CanvasQuads into the framebuffer of a shared OpenGL test context, reads the
 * pixels back and samples the places where a shape should or should not show. Each test asks for
 * the context first and skips without it, because the renderer is built and used on that context.
 * Canvas y counts up from the bottom while captured rows count down from the top, so height y is
 * found in row H − 1 − y.
 */
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/gl/CanvasRenderer.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/ui/Font.h"
#include "tests/platform/render/gl/GlTestContext.h"

namespace freerun::test {
namespace {

// The rectangles and sample points below are written for 96 × 64 and have to move if the context's
// size changes.
constexpr int W = GlTestContext::width;
constexpr int H = GlTestContext::height;

/// The framebuffer's RGBA at (x, y), y counted from the top as a screenshot is.
std::array<std::uint8_t, 4> pixel(const std::vector<std::uint8_t>& rgba, int x, int y) {
    // Four bytes a pixel, row after row: (10, 54) starts at (54 × 96 + 10) × 4 = 20776. Nothing
    // checks the range, so callers keep x below W and y below H.
    const std::size_t at = (static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

// Clearing to opaque black first keeps an earlier picture out of the result and gives see-through
// colours a known backdrop.
std::vector<std::uint8_t> drawn(CanvasRenderer& renderer, const std::vector<CanvasQuad>& quads, float scale) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderer.draw(quads, W, H, scale);
    return Screenshot::capture(W, H);
}

// Without a clip the block is drawn whole. Shape, picture and the other fields keep their defaults
// for the test to change.
CanvasQuad block(Rect at, Color colour, std::optional<Rect> clip = std::nullopt) {
    CanvasQuad q;
    q.rect = at;
    q.color = colour;
    q.clip = clip;
    return q;
}

TEST(CanvasRenderer, BlocksLandWhereTheCanvasPutsThemScaled) {
    if (!GlTestContext::shared()) GTEST_SKIP() << GlTestContext::failure();
    CanvasRenderer renderer;
    // A 48 × 32 canvas drawn at twice its size fills the 96 × 64 framebuffer.
    auto rgba = drawn(renderer, {block({0, 0, 24, 16}, {1, 0, 0, 1}), block({24, 16, 24, 16}, {0, 0, 1, 0.5f})}, 2);
    // Row 54 lies about 10 pixels above the bottom. At scale 2 the red block covers x 0..48 and
    // the lower 32 rows, so x 10 is inside it and x 60 is not.
    EXPECT_EQ(pixel(rgba, 10, H - 10)[0], 255) << "the red block at the lower left";
    EXPECT_EQ(pixel(rgba, 60, H - 10)[0], 0) << "nothing right of it";
    auto blue = pixel(rgba, 80, 10);
    // Half of 255 over black is 127.5; the margin of 3 allows for rounding in the blend.
    EXPECT_NEAR(blue[2], 128, 3) << "half-transparent blue at the upper right, blended over black";
}

TEST(CanvasRenderer, AClipRectCutsWhatLiesOutsideIt) {
    if (!GlTestContext::shared()) GTEST_SKIP() << GlTestContext::failure();
    CanvasRenderer renderer;
    auto rgba = drawn(renderer, {block({0, 0, 96, 64}, {0, 1, 0, 1}, Rect{0, 0, 48, 64})}, 1);
    EXPECT_EQ(pixel(rgba, 20, 30)[1], 255);
    EXPECT_EQ(pixel(rgba, 70, 30)[1], 0) << "right of the clip";
}

TEST(CanvasRenderer, RoundedFramedAndSoftBlocksKeepToTheirShapes) {
    if (!GlTestContext::shared()) GTEST_SKIP() << GlTestContext::failure();
    CanvasRenderer renderer;
    // A block filling the framebuffer, each time in one of its shapes.
    CanvasQuad rounded = block({0, 0, 96, 64}, {1, 1, 1, 1});
    rounded.radius = 20;
    auto rgba = drawn(renderer, {rounded}, 1);
    // The corner's circle has its centre at (20, 20), and pixel (1, 1) is about 26 away from it,
    // beyond the radius of 20.
    EXPECT_EQ(pixel(rgba, 1, 1)[0], 0) << "a rounded corner leaves the very corner clear";
    EXPECT_EQ(pixel(rgba, 48, 1)[0], 255) << "the edge between the corners is filled to the rect";
    EXPECT_EQ(pixel(rgba, 48, 32)[0], 255);

    CanvasQuad framed = block({0, 0, 96, 64}, {1, 1, 1, 1});
    framed.outline = 4;
    rgba = drawn(renderer, {framed}, 1);
    EXPECT_EQ(pixel(rgba, 1, 32)[0], 255) << "a frame keeps its edge";
    EXPECT_EQ(pixel(rgba, 48, 32)[0], 0) << "and leaves its middle open";

    CanvasQuad soft = block({0, 0, 96, 64}, {1, 1, 1, 1});
    soft.radius = 24;
    soft.softness = 24;
    rgba = drawn(renderer, {soft}, 1);
    const int edge = pixel(rgba, 48, 2)[0], middle = pixel(rgba, 48, 32)[0];
    EXPECT_GT(edge, 0) << "a shadow fades out towards its edge";
    // Two rows from the edge the shadow must be clearly dimmer than in the middle, by more than 60
    // of 255 levels, yet not gone.
    EXPECT_LT(edge, middle - 60);
}

TEST(CanvasRenderer, APictureShowsItsTextureTintedAndAMissingOneItsColour) {
    if (!GlTestContext::shared()) GTEST_SKIP() << GlTestContext::failure();
    // Two texels, red on the left and green on the right.
    const std::uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // With nearest filtering each half keeps one pure colour. The default minifying filter also
    // expects mipmaps, and a texture with a single level would then count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    CanvasRenderer renderer;
    // The quads hold pointers to these names, so the strings have to live until the draw is done.
    const std::string shown = "shown", missing = "missing";
    CanvasQuad picture = block({0, 32, 96, 32}, {1, 1, 1, 1});
    picture.picture = &shown;
    CanvasQuad none = block({0, 0, 96, 32}, {0, 0, 1, 1});
    none.picture = &missing;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The renderer asks for a texture by name, and 0 stands for one that is not there.
    renderer.draw({picture, none}, W, H, 1, [&](const std::string& name) { return name == shown ? texture : 0u; });
    const auto rgba = Screenshot::capture(W, H);
    glDeleteTextures(1, &texture);
    EXPECT_EQ(pixel(rgba, 10, 10)[0], 255) << "the picture's left half";
    EXPECT_EQ(pixel(rgba, 85, 10)[1], 255) << "its right half";
    EXPECT_EQ(pixel(rgba, 48, 50)[2], 255) << "a picture not drawn yet shows the block's colour";
}

TEST(CanvasRenderer, AGlyphIsDrawnAtItsPenOnTheBaseline) {
    if (!GlTestContext::shared()) GTEST_SKIP() << GlTestContext::failure();
    const Font* font = Font::named("DejaVuSans");
    // Stops the test here, since the font is dereferenced below.
    ASSERT_NE(font, nullptr);
    CanvasRenderer renderer;
    CanvasQuad glyph;
    glyph.kind = CanvasQuad::Kind::Glyph;
    glyph.color = {1, 1, 1, 1};
    glyph.font = font;
    glyph.glyph = font->layoutLine(u"H", 40).front().glyph;
    glyph.pixelSize = 40;
    // The pen stands 20 pixels from the left, and the baseline 12 above the bottom.
    glyph.origin = {20, 12};
    auto rgba = drawn(renderer, {glyph}, 1);
    int lit = 0, litLeftOfPen = 0, litBelowBaseline = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (pixel(rgba, x, y)[0] > 128) {
                ++lit;
                // Both limits lie one pixel outside the pen and the baseline, leaving room for a
                // softened edge. H - 1 - y turns a row into a height, so the last row, 63, is
                // height 0.
                if (x < 19) ++litLeftOfPen;
                if (H - 1 - y < 11) ++litBelowBaseline;
            }
    EXPECT_GT(lit, 100) << "an H of 40 pixels";
    EXPECT_EQ(litLeftOfPen, 0);
    EXPECT_EQ(litBelowBaseline, 0) << "an H stands on the baseline";
}

TEST(CanvasRenderer, AShapeFillsTheCornersItIsGiven) {
    if (!GlTestContext::shared()) GTEST_SKIP() << GlTestContext::failure();
    CanvasRenderer renderer;
    CanvasQuad shape;
    shape.kind = CanvasQuad::Kind::Shape;
    shape.color = {1, 1, 0, 1};
    // The last two corners coincide, which folds the four-cornered shape into a triangle.
    shape.corners = {Vec2{0, 0}, Vec2{0, 64}, Vec2{96, 0}, Vec2{96, 0}};  // the lower-left half, split diagonally
    auto rgba = drawn(renderer, {shape}, 1);
    // A point is inside while x / 96 + height / 64 stays below 1: about 0.26 here and about 1.8
    // for the second sample.
    EXPECT_EQ(pixel(rgba, 10, H - 10)[1], 255) << "inside, near the lower-left corner";
    EXPECT_EQ(pixel(rgba, 86, 5)[1], 0) << "beyond the diagonal, near the upper-right corner";
}

}  // namespace
}  // namespace freerun::test
