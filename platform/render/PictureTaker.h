#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl/Uploads.h"

namespace freerun {

class Engine;
class OffscreenTarget;
class ScreenRenderer;
class Window;

/// Pictures of the game drawn where nobody sees them: a hidden window's GL context (SDL's
/// offscreen driver where there is no display) drawing the whole screen, world and canvases,
/// into a framebuffer of its own.
class PictureTaker {
public:
    /// Throws WindowError when no GL 3.3 core context can be had either way.
    PictureTaker(Engine& engine, int width, int height);
    ~PictureTaker();
    PictureTaker(const PictureTaker&) = delete;
    PictureTaker& operator=(const PictureTaker&) = delete;

    /// Draws the game as it stands now, as a frame of the window would (see ScreenRenderer::draw).
    void draw(Uploads uploads = Uploads::WithinBudget);
    /// Draws it whole and reads it back: RGBA, top row first.
    std::vector<std::uint8_t> capture();
    /// Draws it whole and writes it to a PNG file; throws std::runtime_error naming the path.
    void writePng(const std::string& path);
    /// The context's GL_VERSION and GL_RENDERER, for the log.
    std::string glDescription() const;
    /// What draws the world and the interface.
    ScreenRenderer& screen() { return *renderer_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    // In this order, so the GL objects go while the window's context still stands.
    std::unique_ptr<Window> window_;
    std::unique_ptr<OffscreenTarget> target_;
    std::unique_ptr<ScreenRenderer> renderer_;
};

}  // namespace freerun
