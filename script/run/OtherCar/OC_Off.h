#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace freerun {

class Cart;
class MeshRenderer;

/// On a traffic car, beside its renderer and cart: a set time after the car has left every
/// camera's view it switches the car off and rewinds its cart to the start, so the next switch-on
/// starts it from there; coming into view switches the car on.
class OC_Off final : public Behaviour<OC_Off> {
public:
    static const FieldTable& fields();

    /// Switches Myself off, then puts the cart at StartPos.
    void Off();

private:
    Ref<GameObject> Myself;
    // In the cart's position units along its track.
    float StartPos = 0;
    Ref<Cart> myDolly;
    // Authored with the car; nothing reads it.
    Ref<MeshRenderer> targetRenderer;

public:
    /// Seconds of game time from leaving every camera's view to the switch-off.
    float timer = 5;

protected:
    void onStart() override;
    void onBecameVisible() override;
    void onBecameInvisible() override;
};

}  // namespace freerun
