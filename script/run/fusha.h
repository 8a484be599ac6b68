#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

/// Turns its object, a windmill rotor, about its own up axis by a fixed angle every frame.
class fusha final : public Behaviour<fusha> {
public:
    static const FieldTable& fields();

    /// Degrees of turn per frame.
    float Speed = 0.02f;

protected:
    void onFrame() override;
};

}  // namespace freerun
