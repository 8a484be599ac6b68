#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

/// A traffic component with no fields and no behaviour; authored scenes still carry it.
class Hit final : public Behaviour<Hit> {
public:
    static const FieldTable& fields();
};

}  // namespace freerun
