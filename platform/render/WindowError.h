#pragma once

#include <stdexcept>

namespace freerun {

/// The game window could not be opened, or its OpenGL context is not one the game can draw
/// with; the message says what was found and what to do instead.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace freerun
