#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

class Engine;

/// A view into the world along its object's forward axis. The one on an object tagged
/// "MainCamera" is the main camera; nothing beyond its far clip is drawn.
class Camera final : public Behaviour<Camera> {
public:
    static const FieldTable& fields();

    /// Vertical field of view, degrees.
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    /// The first active camera on an object tagged "MainCamera" in the open scenes, or null.
    static Camera* main(Engine& engine);

protected:
    /// Join and leave the engine's list of active cameras.
    void onEnabled() override;
    void onDisabled() override;
};

}  // namespace freerun
