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

    /// Draws `quads` into a `width` × `height` pixel framebuffer at `scale` pixels a canvas unit,
    /// canvas units counting from its lower-left corner, as the Canvas lays the window out.
    void draw(const std::vector<CanvasQuad>& quads, int width, int height, float scale);

private:
    void flush(const std::optional<Rect>& clip, float scale);
    void addQuad(float x0, float y0, float x1, float y1, Rect texels, const Color& color);
    void addShape(const std::array<Vec2, 4>& corners, float scale, const Color& color);

    std::unique_ptr<ShaderProgram> program_;
    std::unique_ptr<GlyphAtlas> atlas_;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    std::vector<float> vertices_;
};

}  // namespace freerun
