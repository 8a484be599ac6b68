#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Vec2.h"
#include "platform/render/CanvasDrawList.h"

namespace freerun {

class GlyphAtlas;
class ShaderProgram;

/// Draws the canvases' quads over the world: blocks of colour and glyphs, blended, each through
/// its clip rect. Made, used and destroyed with a GL context current.
class CanvasRenderer {
public:
    CanvasRenderer();
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    /// Draws `quads` into a `width` × `height` pixel framebuffer showing the canvas reference
    /// rect `reference` scaled by `scale` pixels a unit and centred, as the Canvas lays it out.
    void draw(const std::vector<CanvasQuad>& quads, int width, int height, Vec2 reference, float scale);

private:
    void flush(const std::optional<Rect>& clip, Vec2 offset, float scale);
    void addQuad(float x0, float y0, float x1, float y1, Rect texels, const Color& color);

    std::unique_ptr<ShaderProgram> program_;
    std::unique_ptr<GlyphAtlas> atlas_;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<float> vertices_;
};

}  // namespace freerun
