#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

/// The placeholder for a keyboard version of DRIVE3, never written; it does nothing.
class DRIVE3pc final : public Behaviour<DRIVE3pc> {
public:
    static const FieldTable& fields();
};

}  // namespace freerun
