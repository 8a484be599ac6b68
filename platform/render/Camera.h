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
    /// The share of its picture's width and height the view is drawn at, then stretched over the
    /// whole picture: fewer pixels to shade for a view that only stands behind something, such as
    /// a menu's moving backdrop. What is drawn over the view (the interface) stays at full size.
    float renderScale = 1;
    /// The sun's shadow map's texels square for this view; 0 leaves it to the graphics quality.
    int shadowMapSize = 0;

    /// The first active camera on an object tagged "MainCamera" in the open scenes, or null.
    static Camera* main(Engine& engine);

protected:
    /// Join and leave the engine's list of active cameras.
    void onEnabled() override;
    void onDisabled() override;
};

}  // namespace freerun
