#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

/// Switches its object, which carries a trigger volume, on when the player's car enters the
/// volume, and off when a solid contact with the player's car ends.
class HandmadeCulling final : public Behaviour<HandmadeCulling> {
public:
    static const FieldTable& fields();

protected:
    void onTriggerEnter(Collider& other) override;
    void onCollisionExit(Collider& other) override;
};

}  // namespace freerun
