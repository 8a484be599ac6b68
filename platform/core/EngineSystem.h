#pragma once

namespace freerun {

/// A back end that takes part in the frame (physics, visibility, rendering, audio, scripted
/// input). The engine calls these at their places in the frame order.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Frame phase 1, after the keyboard update: deliver this frame's input.
    virtual void input() {}
    /// Inside each physics step, after every step hook: advance the simulation by `step` seconds.
    virtual void integrate(float step) { (void)step; }
    /// Right after the integration: hand out trigger and collision notifications.
    virtual void deliverContacts() {}
    /// Frame phase 8: who sees what, and the visibility notifications.
    virtual void updateVisibility() {}
    /// Frame phase 9: draw and play.
    virtual void present() {}
};

}  // namespace freerun
