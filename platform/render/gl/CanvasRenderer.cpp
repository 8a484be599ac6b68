#include "platform/render/gl/CanvasRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/render/gl/GlyphAtlas.h"
#include "platform/render/gl/ShaderProgram.h"

namespace freerun {

namespace {

constexpr const char* vertexSource = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texel;
layout(location = 2) in vec4 colour;
uniform vec2 framebuffer;
uniform float atlasSize;
out vec2 uv;
out vec4 tint;
void main() {
    gl_Position = vec4(position / framebuffer * 2.0 - 1.0, 0.0, 1.0);
    uv = texel / atlasSize;
    tint = colour;
}
)";

constexpr const char* fragmentSource = R"(#version 330 core
uniform sampler2D atlas;
in vec2 uv;
in vec4 tint;
out vec4 fragment;
void main() {
    fragment = vec4(tint.rgb, tint.a * texture(atlas, uv).r);
}
)";

/// Eight floats a vertex: position (framebuffer pixels, y up), atlas texel, colour.
constexpr int floatsPerVertex = 8;
/// A block samples the atlas's solid corner at its middle.
constexpr Rect solidTexels{1.5f, 1.5f, 1, 1};

}  // namespace

CanvasRenderer::CanvasRenderer()
    : program_(std::make_unique<ShaderProgram>("canvas", vertexSource, fragmentSource)),
      atlas_(std::make_unique<GlyphAtlas>()) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const GLsizei stride = floatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
}

CanvasRenderer::~CanvasRenderer() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void CanvasRenderer::addQuad(float x0, float y0, float x1, float y1, Rect texels, const Color& color) {
    // Bitmaps run top row first, so a glyph's top edge takes its first texel row.
    const float u0 = texels.x, u1 = texels.x + texels.width;
    const float vTop = texels.y, vBottom = texels.y + texels.height;
    const float corners[6][4] = {{x0, y0, u0, vBottom}, {x1, y0, u1, vBottom}, {x1, y1, u1, vTop},
                                 {x0, y0, u0, vBottom}, {x1, y1, u1, vTop},    {x0, y1, u0, vTop}};
    for (const auto& c : corners)
        vertices_.insert(vertices_.end(), {c[0], c[1], c[2], c[3], color.r, color.g, color.b, color.a});
}

void CanvasRenderer::addShape(const std::array<Vec2, 4>& corners, float scale, const Color& color) {
    const float u = solidTexels.x + solidTexels.width / 2, v = solidTexels.y + solidTexels.height / 2;
    for (int i : {0, 1, 2, 0, 2, 3}) {
        const Vec2 at = corners[static_cast<std::size_t>(i)] * scale;
        vertices_.insert(vertices_.end(), {at.x, at.y, u, v, color.r, color.g, color.b, color.a});
    }
}

void CanvasRenderer::flush(const std::optional<Rect>& clip, float scale) {
    if (vertices_.empty()) return;
    if (clip) {
        glEnable(GL_SCISSOR_TEST);
        const int x = static_cast<int>(std::floor(clip->x * scale));
        const int y = static_cast<int>(std::floor(clip->y * scale));
        const int w = static_cast<int>(std::ceil(clip->width * scale));
        const int h = static_cast<int>(std::ceil(clip->height * scale));
        glScissor(x, y, std::max(w, 0), std::max(h, 0));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / floatsPerVertex));
    vertices_.clear();
}

void CanvasRenderer::draw(const std::vector<CanvasQuad>& quads, int width, int height, float scale) {
    if (quads.empty() || width <= 0 || height <= 0) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_->use();
    glUniform2f(program_->uniform("framebuffer"), float(width), float(height));
    glUniform1f(program_->uniform("atlasSize"), float(GlyphAtlas::size));
    glUniform1i(program_->uniform("atlas"), 0);
    atlas_->bind();
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);

    std::optional<Rect> clip = quads.front().clip;
    for (const CanvasQuad& q : quads) {
        if (q.clip != clip) {
            flush(clip, scale);
            clip = q.clip;
        }
        if (q.kind == CanvasQuad::Kind::Shape) {
            addShape(q.corners, scale, q.color);
            continue;
        }
        if (q.kind == CanvasQuad::Kind::Block) {
            addQuad(q.rect.x * scale, q.rect.y * scale, (q.rect.x + q.rect.width) * scale,
                    (q.rect.y + q.rect.height) * scale, solidTexels, q.color);
            continue;
        }
        // Glyphs are rasterised at the size they are seen at, so text stays sharp at any window size.
        const float pixelsPerGlyphPixel = q.unitsPerPixel * scale;
        const int seenSize = std::max(1, static_cast<int>(std::lround(float(q.pixelSize) * pixelsPerGlyphPixel)));
        const GlyphAtlas::Entry& e = atlas_->glyph(*q.font, q.glyph, seenSize);
        if (e.texels.width <= 0 || e.texels.height <= 0) continue;
        const float penX = q.origin.x * scale, baseline = q.origin.y * scale;
        const float x0 = std::round(penX) + float(e.left), y1 = std::round(baseline) + float(e.top);
        addQuad(x0, y1 - e.texels.height, x0 + e.texels.width, y1, e.texels, q.color);
    }
    flush(clip, scale);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

}  // namespace freerun
