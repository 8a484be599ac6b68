/*
 * Draws the game into a framebuffer of a fixed size and reads the pixels back or saves them as a
 * PNG. The constructor opens the hidden window first, since its GL context has to exist before the
 * target and the renderer are made. Both capture and writePng go through draw, which binds and
 * clears the target before rendering.
 */
#include "platform/render/PictureTaker.h"

#include <epoxy/gl.h>

#include "platform/render/Window.h"
#include "platform/render/WindowError.h"
#include "platform/render/gl/OffscreenTarget.h"
#include "platform/render/gl/ScreenRenderer.h"
#include "platform/render/gl/Screenshot.h"

namespace freerun {

namespace {

// A display that answers but will not give a window (a busy or dying X server) still leaves
// the offscreen driver.
std::unique_ptr<Window> hiddenWindow() {
    WindowSettings settings;
    settings.title = "freerun pictures";
    // The window's size does not limit the pictures, which are drawn at width_ by height_ into the
    // offscreen target.
    settings.width = 64;
    settings.height = 64;
    settings.hidden = true;
    settings.offscreen = !Window::displayAvailable();
    try {
        return std::make_unique<Window>(settings);
    } catch (const WindowError&) {
        // The offscreen driver was already the one tried, so nothing is left to fall back on.
        if (settings.offscreen) throw;
        settings.offscreen = true;
        return std::make_unique<Window>(settings);
    }
}

}  // namespace

PictureTaker::PictureTaker(Engine& engine, int width, int height)
    : width_(width),
      height_(height),
      window_(hiddenWindow()),
      target_(std::make_unique<OffscreenTarget>(width, height)),
      renderer_(std::make_unique<ScreenRenderer>(engine)) {}

PictureTaker::~PictureTaker() = default;

void PictureTaker::draw(Uploads uploads) {
    target_->bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderer_->draw(width_, height_, uploads);
}

std::vector<std::uint8_t> PictureTaker::capture() {
    // All replaces draw's default budget, so the picture does not depend on uploads still waiting
    // for a later frame.
    draw(Uploads::All);
    return Screenshot::capture(width_, height_);
}

void PictureTaker::writePng(const std::string& path) { Screenshot::writePng(path, capture(), width_, height_); }

std::string PictureTaker::glDescription() const { return window_->glDescription(); }

}  // namespace freerun
