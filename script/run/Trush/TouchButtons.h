#pragma once

namespace freerun {

/// The accelerate, left and right buttons of the earlier touch controllers; each flag holds until
/// its release.
class TouchButtons {
public:
    void AccelButtonDown() { Accel = true; }
    void AccelButtonUp() { Accel = false; }
    void LeftButtonDown() { Left = true; }
    void LeftButtonUp() { Left = false; }
    void RightButtonDown() { Right = true; }
    void RightButtonUp() { Right = false; }

protected:
    bool Accel = false;
    bool Left = false;
    bool Right = false;
};

}  // namespace freerun
