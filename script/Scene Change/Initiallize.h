#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

/// The boot scene's one job: go on to the scene at position 2 of the build list.
class Initiallize final : public Behaviour<Initiallize> {
public:
    static const FieldTable& fields();

protected:
    void onStart() override;
};

}  // namespace freerun
