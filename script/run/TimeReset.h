#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

/// Puts the game back at normal speed as its scene opens, whatever the previous scene (a pause
/// menu, say) left the time scale at.
class TimeReset final : public Behaviour<TimeReset> {
public:
    static const FieldTable& fields();

protected:
    void onCreated() override;
};

}  // namespace freerun
