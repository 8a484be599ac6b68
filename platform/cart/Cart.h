#pragma once

#include "platform/cart/CartTrack.h"
#include "platform/core/Behaviour.h"

namespace freerun {

/// Carries its object along a track at a steady speed, facing the way the track runs (yaw and
/// pitch, never roll). It moves on scaled time and only while it runs, so a car whose object is
/// switched off stands where it was and goes on from there.
class Cart final : public Behaviour<Cart> {
public:
    static const FieldTable& fields();

    Ref<CartTrack> track;
    /// Metres per second along the track; negative runs backwards.
    float speed = 0;
    /// Metres along the track.
    float position = 0;

    /// Puts the cart `metres` along the track and its object there at once, running or not.
    void setPosition(float metres);

protected:
    void onStart() override;
    void onFrame() override;

private:
    /// Places the object at `position` on the track, facing along it.
    void place();
};

}  // namespace freerun
