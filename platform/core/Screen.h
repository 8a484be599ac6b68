#pragma once

namespace freerun {

/// The application's screen settings, kept across scene changes.
struct Screen {
    /// Whether the screen may turn on its own to landscape with the device's left side down.
    bool autorotateToLandscapeLeft = false;
};

}  // namespace freerun
