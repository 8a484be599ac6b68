#pragma once

#include <stdexcept>
#include <string>

namespace freerun {

/// A scene, template or project file that cannot be loaded; the message names the file, the
/// place in it and the problem.
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace freerun
