#pragma once

#include <optional>

namespace freerun {

/// The application's screen settings and the player's place at it, kept across scene changes.
struct Screen {
    /// What the player drove with last: a pointer on the screen (the mouse, a finger), or the
    /// keyboard and game controllers.
    enum class Control { Pointer, KeysOrPad };

    /// Whether the screen may turn on its own to landscape with the device's left side down.
    bool autorotateToLandscapeLeft = false;
    /// Whether the game's window has the keyboard focus; a headless run has it unless its
    /// input script says the window lost it.
    bool focused = true;
    Control lastControl = Control::Pointer;
    /// Whether the frames are drawn as pictures (in a window, or offscreen); a headless run that
    /// draws none can leave out what is only there to be seen.
    bool drawn = false;
    /// The graphics quality the frames are drawn at, 0 (Low) to 2 (High), once GraphicsQuality
    /// has read or chosen it.
    std::optional<int> graphicsQuality;
    /// The graphics quality of a player who has chosen none, as the GL driver suits
    /// (GraphicsQuality::defaultFor): Normal until a renderer is made.
    int defaultGraphicsQuality = 1;
    /// Set by the game to end the application after the frame that asked.
    bool quitRequested = false;
};

}  // namespace freerun
