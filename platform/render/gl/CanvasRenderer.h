#pragma once

#include <functional>
#include <memory>
#include <string>
#include <optional>
#include <vector>

#include "platform/core/Vec2.h"
#include "platform/render/CanvasDrawList.h"

namespace freerun {

class GlyphAtlas;
class ShaderProgram;

/// Draws the canvases' quads over the world: blocks of colour (rounded, soft-edged or framed as
/// each says), pictures and glyphs, blended, each through its clip rect. Made, used and destroyed
/// with a GL context current.
class CanvasRenderer {
public:
    /// The texture of a picture by name, or 0 while there is none.
    using PictureLookup = std::function<unsigned(const std::string&)>;

    CanvasRenderer();
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    /// Draws `quads` into a `width` × `height` pixel framebuffer at `scale` pixels a canvas unit,
    /// canvas units counting from its lower-left corner, as the Canvas lays the window out; a
    /// block naming a picture shows what `pictures` gives for it.
    void draw(const std::vector<CanvasQuad>& quads, int width, int height, float scale,
              const PictureLookup& pictures = {});

private:
    void flush(const std::optional<Rect>& clip, float scale);
    /// A block's shape in framebuffer pixels; a glyph has none.
    struct Edge {
        bool shaped = false;
        float radius = 0, softness = 0, outline = 0;
    };
    void addQuad(float x0, float y0, float x1, float y1, Rect texels, const Color& color, const Edge& edge);
    /// Samples `picture` from now on, or the glyph atlas for 0.
    void useTexture(unsigned picture);
    void addShape(const std::array<Vec2, 4>& corners, float scale, const Color& color);

    std::unique_ptr<ShaderProgram> program_;
    std::unique_ptr<GlyphAtlas> atlas_;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    std::vector<float> vertices_;
    unsigned boundPicture_ = 0;
};

}  // namespace freerun
