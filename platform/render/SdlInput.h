#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/core/Vec2.h"
#include "platform/render/GamepadInput.h"

namespace freerun {

class Engine;
class Window;

/// The window's events turned into the game's input, once a frame before the engine's frame:
/// keys into the keyboard under the game's key names, the mouse (pointer 0) and fingers
/// (pointers 1, 2, ...) into the UI's pointer input in canvas units, controllers into the
/// on-screen driving buttons, and the window's size into every canvas.
class SdlInput {
public:
    /// What the player asked of the game itself rather than of the scene.
    struct Requests {
        bool quit = false;
        bool screenshot = false;
    };

    SdlInput(Engine& engine, Window& window);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Handles every event waiting. F11 switches fullscreen here; F12 and closing the window
    /// come back as requests. The mouse cursor hides while keys or a controller drive and comes
    /// back when the mouse moves.
    Requests poll();
    bool cursorShown() const { return cursorShown_; }

private:
    struct Controllers;

    /// Tells every open canvas the window's size in pixels.
    void sizeCanvases();
    void key(const std::string& name, bool down);
    void showCursor(bool shown);
    /// Lets go of every key this input holds, as when the window loses the focus mid-press.
    void releaseKeys();
    /// `pixel` (window pixels, y down) in the first canvas's units, or none without a canvas.
    std::optional<Vec2> toCanvas(Vec2 pixel) const;
    /// The pointer id of finger `finger`, given out (the lowest free from 1) when it goes down.
    int fingerPointer(std::int64_t finger, bool goingDown);

    Engine& engine_;
    Window& window_;
    GamepadInput gamepad_;
    std::unique_ptr<Controllers> controllers_;
    std::set<std::string> keysDown_;
    std::map<std::int64_t, int> fingers_;
    bool cursorShown_ = true;
};

}  // namespace freerun
