#pragma once

#include "platform/physics/Rigidbody.h"

namespace freerun {

class Transform;

/// Where things are drawn between physics steps: an object carried by a moving body (the body's
/// own object or one below it) is drawn where the body is drawn, keeping its place on the body.
/// The game's logic never sees these poses.
class Interpolation {
public:
    /// The drawn pose of `transform`'s object, `share` (see GameTime::stepShare) of the way
    /// between the last two physics poses of the body that carries it; its own pose when no
    /// body does.
    static BodyPose poseOf(const Transform& transform, float share);
};

}  // namespace freerun
