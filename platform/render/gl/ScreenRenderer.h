#pragma once

#include <memory>

#include "platform/render/CanvasDrawList.h"

namespace freerun {

class CameraPictures;
class CanvasRenderer;
class Engine;
class WorldRenderer;

/// The whole picture of a frame: the pictures of picture cameras that are due, the world through
/// the main camera, then the canvases on top, showing those pictures.
/// Made, used and destroyed with a GL context current; from then on the engine's screen counts as
/// drawn.
class ScreenRenderer {
public:
    explicit ScreenRenderer(Engine& engine);
    ~ScreenRenderer();
    ScreenRenderer(const ScreenRenderer&) = delete;
    ScreenRenderer& operator=(const ScreenRenderer&) = delete;

    /// Draws into the current framebuffer, `width` × `height` pixels, telling every active canvas that
    /// size first so the UI is laid out for it. Nothing for an empty size.
    void draw(int width, int height);
    /// What draws the world.
    WorldRenderer& world() { return *world_; }

private:
    Engine& engine_;
    std::unique_ptr<WorldRenderer> world_;
    std::unique_ptr<CanvasRenderer> canvas_;
    std::unique_ptr<CameraPictures> pictures_;
    CanvasDrawList canvasList_;
};

}  // namespace freerun
