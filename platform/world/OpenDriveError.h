#pragma once

#include "platform/scenes/SceneError.h"

namespace freerun {

/// A road network file that cannot be used; the message names the file, the road or junction,
/// the element and the problem. A scene that reads the network fails its load with it.
class OpenDriveError : public SceneError {
public:
    using SceneError::SceneError;
};

}  // namespace freerun
