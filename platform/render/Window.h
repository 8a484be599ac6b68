#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace freerun {

/// How the game window opens.
struct WindowSettings {
    std::string title = "freerun";
    int width = 1280;
    int height = 720;
    /// A hidden window still has its context and framebuffer (for tests and captures).
    bool hidden = false;
    /// Draws where no display is needed (SDL's offscreen driver), for pictures taken without
    /// one; the window is then never seen.
    bool offscreen = false;
};

/// The game's desktop window with its OpenGL 3.3 core context, current on the thread that made
/// it. Resizable; F11 (through the input) switches it to and from desktop fullscreen.
class Window {
public:
    /// Opens the window; throws WindowError when there is no display (the message suggests
    /// --headless) or no OpenGL 3.3 core context (the message names the version found).
    explicit Window(const WindowSettings& settings = {});
    /// Whether a display answers that can show the game window.
    static bool displayAvailable();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// The drawable size in pixels, which may exceed the window's size in screen units.
    int width() const;
    int height() const;
    /// Whether buffer swaps wait for the display's refresh.
    bool hasVsync() const { return vsync_; }
    /// The context's GL_VERSION and GL_RENDERER, for the log.
    std::string glDescription() const;

    bool isFullscreen() const;
    /// Desktop fullscreen on, or back to the window it was.
    void toggleFullscreen();
    /// Shows what was drawn since the last swap.
    void swap();
    /// The window's id in the windowing system's events, to tell its events from others'.
    std::uint32_t id() const;

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
    bool vsync_ = false;
};

}  // namespace freerun
