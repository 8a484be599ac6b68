/*
 * Turns a list of canvas quads into batches of textured triangles, blended over what the
 * framebuffer already holds. draw sets the GL state, collects vertices and calls flush whenever
 * the clip or the texture changes, so quads land in list order and later ones cover earlier ones.
 * Blocks, shapes and glyphs share one vertex layout and one shader, which reads coverage from the
 * atlas or colours from a picture. flush and useTexture work on what draw has bound, so they can't
 * be called on their own.
 */
#include "platform/render/gl/CanvasRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/render/gl/GlyphAtlas.h"
#include "platform/render/gl/ShaderProgram.h"

namespace freerun {

namespace {

// Positions are pixels from the lower-left corner: in a framebuffer 1280 wide, x = 320 becomes 320
// / 1280 * 2 - 1 = -0.5. Dividing by atlasSize lets atlas texels and picture coordinates, already
// 0 to 1, take the same path.
constexpr const char* vertexSource = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texel;
layout(location = 2) in vec4 colour;
layout(location = 3) in vec4 box;
layout(location = 4) in vec3 edge;
uniform vec2 framebuffer;
uniform float atlasSize;
out vec2 uv;
out vec4 tint;
out vec4 shape;
flat out vec3 corner;
void main() {
    gl_Position = vec4(position / framebuffer * 2.0 - 1.0, 0.0, 1.0);
    uv = texel / atlasSize;
    tint = colour;
    shape = box;
    corner = edge;
}
)";

// A block's shape is a rounded box: `shape` holds the pixel's place from the block's middle and
// the block's half size, `corner` its corner radius, the width its edge fades over and, above 0,
// the width of the frame that is all of it that shows.
constexpr const char* fragmentSource = R"(#version 330 core
uniform sampler2D atlas;
uniform bool picture;
in vec2 uv;
in vec4 tint;
in vec4 shape;
flat in vec3 corner;
out vec4 fragment;
void main() {
    vec4 colour = picture ? tint * texture(atlas, uv) : vec4(tint.rgb, tint.a * texture(atlas, uv).r);
    if (shape.z > 0.0) {
        float radius = min(corner.x, min(shape.z, shape.w));
        vec2 q = abs(shape.xy) - (shape.zw - radius);
        float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        float soft = max(corner.y, 1.0);
        float inside = clamp(0.5 - outside / soft, 0.0, 1.0);
        if (corner.y > 1.0) inside = smoothstep(0.0, 1.0, clamp(0.5 - outside / soft, 0.0, 1.0));
        if (corner.z > 0.0) inside *= clamp(outside + corner.z + 0.5, 0.0, 1.0);
        colour.a *= inside;
    }
    fragment = colour;
}
)";

/// Fifteen floats a vertex: position (framebuffer pixels, y up), atlas texel, colour, the place
/// in its block's shape and the block's half size, and the shape's corner, edge and frame.
constexpr int floatsPerVertex = 15;
/// A block samples the atlas's solid corner at its middle.
constexpr Rect solidTexels{1.5f, 1.5f, 1, 1};
/// A picture spans its whole texture, its first row at the bottom.
constexpr Rect pictureTexels{0, 1, 1, -1};

}  // namespace

CanvasRenderer::CanvasRenderer()
    : program_(std::make_unique<ShaderProgram>("canvas", vertexSource, fragmentSource)),
      atlas_(std::make_unique<GlyphAtlas>()) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const GLsizei stride = floatsPerVertex * sizeof(float);
    // The attributes start at floats 0, 2, 4, 8 and 12 and add up to floatsPerVertex. Sizes and
    // order must match the shader's locations and the lists that addQuad and addShape insert.
    const int sizes[] = {2, 2, 4, 4, 3};
    std::size_t at = 0;
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(at * sizeof(float)));
        at += static_cast<std::size_t>(sizes[i]);
    }
    glBindVertexArray(0);
}

CanvasRenderer::~CanvasRenderer() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

// Takes framebuffer pixels, y0 being the bottom edge. Each corner carries its offset from the
// middle, which interpolation turns into each pixel's place in the shape: a block 100 by 40 runs
// from (-50, -20) to (50, 20). An unshaped quad gets a half width of 0, which makes the fragment
// shader skip the rounded box.
void CanvasRenderer::addQuad(float x0, float y0, float x1, float y1, Rect texels, const Color& color, const Edge& edge) {
    // Bitmaps run top row first, so a glyph's top edge takes its first texel row.
    const float u0 = texels.x, u1 = texels.x + texels.width;
    const float vTop = texels.y, vBottom = texels.y + texels.height;
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = edge.shaped ? (x1 - x0) / 2 : 0, hy = (y1 - y0) / 2;
    const float corners[6][4] = {{x0, y0, u0, vBottom}, {x1, y0, u1, vBottom}, {x1, y1, u1, vTop},
                                 {x0, y0, u0, vBottom}, {x1, y1, u1, vTop},    {x0, y1, u0, vTop}};
    for (const auto& c : corners)
        vertices_.insert(vertices_.end(), {c[0], c[1], c[2], c[3], color.r, color.g, color.b, color.a, c[0] - cx,
                                           c[1] - cy, hx, hy, edge.radius, edge.softness, edge.outline});
}

// Two triangles fan out from corner 0, so the corners must follow the outline in order. All
// vertices sample one point, (2, 2), amid the solid texels, and the trailing zeros switch the
// rounded box off.
void CanvasRenderer::addShape(const std::array<Vec2, 4>& corners, float scale, const Color& color) {
    const float u = solidTexels.x + solidTexels.width / 2, v = solidTexels.y + solidTexels.height / 2;
    for (int i : {0, 1, 2, 0, 2, 3}) {
        const Vec2 at = corners[static_cast<std::size_t>(i)] * scale;
        vertices_.insert(vertices_.end(), {at.x, at.y, u, v, color.r, color.g, color.b, color.a, 0, 0, 0, 0, 0, 0, 0});
    }
}

// Draws the waiting vertices in one call and empties the list. The clip has to be the one they
// were added under, which is why draw flushes before it takes over the next quad's clip.
void CanvasRenderer::flush(const std::optional<Rect>& clip, float scale) {
    if (vertices_.empty()) return;
    if (clip) {
        glEnable(GL_SCISSOR_TEST);
        const int x = static_cast<int>(std::floor(clip->x * scale));
        const int y = static_cast<int>(std::floor(clip->y * scale));
        const int w = static_cast<int>(std::ceil(clip->width * scale));
        const int h = static_cast<int>(std::ceil(clip->height * scale));
        // glScissor rejects negative sizes, so such a clip becomes an empty one and hides its
        // quads.
        glScissor(x, y, std::max(w, 0), std::max(h, 0));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    // A block is 90 floats, so 90 / 15 = 6 vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / floatsPerVertex));
    vertices_.clear();
}

// Flush before calling this, or vertices already waiting are drawn with the new texture. The
// program must be in use, as the uniforms go to the current one.
void CanvasRenderer::useTexture(unsigned picture) {
    if (picture == boundPicture_) return;
    boundPicture_ = picture;
    glUniform1i(program_->uniform("picture"), picture ? 1 : 0);
    glUniform1f(program_->uniform("atlasSize"), picture ? 1.0f : float(GlyphAtlas::size));
    if (picture) glBindTexture(GL_TEXTURE_2D, picture);
    else atlas_->bind();
}

void CanvasRenderer::draw(const std::vector<CanvasQuad>& quads, int width, int height, float scale,
                          const PictureLookup& pictures) {
    if (quads.empty() || width <= 0 || height <= 0) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colours are not premultiplied by their alpha, so the blend does it.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_->use();
    glUniform2f(program_->uniform("framebuffer"), float(width), float(height));
    glUniform1i(program_->uniform("atlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    // Forces the next call to bind the atlas and set its uniforms, even if the last draw ended on
    // it; other passes may have bound another texture since.
    boundPicture_ = ~0u;
    useTexture(0);
    glBindVertexArray(vertexArray_);
    // The vertex array does not restore this binding, and flush uploads through it.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);

    std::optional<Rect> clip = quads.front().clip;
    for (const CanvasQuad& q : quads) {
        // While a picture has no texture the lookup gives 0, and its block shows as plain colour
        // from the atlas.
        const unsigned picture = q.picture && pictures ? pictures(*q.picture) : 0;
        if (q.clip != clip || picture != boundPicture_) {
            flush(clip, scale);
            clip = q.clip;
            useTexture(picture);
        }
        if (q.kind == CanvasQuad::Kind::Shape) {
            addShape(q.corners, scale, q.color);
            continue;
        }
        if (q.kind == CanvasQuad::Kind::Block) {
            const Edge edge{true, q.radius * scale, q.softness * scale, q.outline * scale};
            addQuad(q.rect.x * scale, q.rect.y * scale, (q.rect.x + q.rect.width) * scale,
                    (q.rect.y + q.rect.height) * scale, picture ? pictureTexels : solidTexels, q.color, edge);
            continue;
        }
        // Glyphs are rasterised at the size they are seen at, so text stays sharp at any window size.
        const float pixelsPerGlyphPixel = q.unitsPerPixel * scale;
        // A 32 pixel glyph at 0.5 units per pixel and a scale of 1.5 is rasterised at 32 * 0.5 *
        // 1.5 = 24 pixels; the minimum of 1 keeps tiny text from asking for size 0.
        const int seenSize = std::max(1, static_cast<int>(std::lround(float(q.pixelSize) * pixelsPerGlyphPixel)));
        const GlyphAtlas::Entry& e = atlas_->glyph(*q.font, q.glyph, seenSize);
        if (e.texels.width <= 0 || e.texels.height <= 0) continue;
        const float penX = q.origin.x * scale, baseline = q.origin.y * scale;
        // Whole pixel positions put each texel on exactly one pixel; a fraction would blur the
        // glyph through linear filtering.
        const float x0 = std::round(penX) + float(e.left), y1 = std::round(baseline) + float(e.top);
        addQuad(x0, y1 - e.texels.height, x0 + e.texels.width, y1, e.texels, q.color, Edge{});
    }
    // The loop flushes only on a change, so the last batch is still waiting here.
    flush(clip, scale);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

}  // namespace freerun
