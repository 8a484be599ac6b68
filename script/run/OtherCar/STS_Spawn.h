#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/TemplateRef.h"

namespace freerun {

/// Makes one extra traffic car from a template at a fixed place on the map when it starts, and
/// leaves the copy to run on its own.
class STS_Spawn final : public Behaviour<STS_Spawn> {
public:
    static const FieldTable& fields();

    /// Template of the car to copy.
    TemplateRef otherCar1;

protected:
    void onStart() override;
};

}  // namespace freerun
