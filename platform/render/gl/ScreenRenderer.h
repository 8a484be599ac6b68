#pragma once

#include <memory>

#include "platform/render/CanvasDrawList.h"
#include "platform/render/gl/Uploads.h"

namespace freerun {

class CameraPictures;
class CanvasRenderer;
class Engine;
class WorldRenderer;

/// The whole picture of a frame: the pictures of picture cameras that are due, the world through
/// the main camera, then the canvases on top, showing those pictures.
/// Made, used and destroyed with a GL context current; from then on the engine's screen counts as
/// drawn, and a player who has chosen no graphics quality gets the one that context's driver suits.
class ScreenRenderer {
public:
    explicit ScreenRenderer(Engine& engine);
    ~ScreenRenderer();
    ScreenRenderer(const ScreenRenderer&) = delete;
    ScreenRenderer& operator=(const ScreenRenderer&) = delete;

    /// Draws into the current framebuffer, `width` × `height` pixels, telling every active canvas that
    /// size first so the UI is laid out for it. Nothing for an empty size. The world's new meshes
    /// go up as `uploads` says (see WorldRenderer::draw); the picture cameras' pictures are whole.
    void draw(int width, int height, Uploads uploads = Uploads::WithinBudget);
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
