#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/TemplateRef.h"
#include "platform/core/Vec3.h"

namespace freerun {

/// Makes one extra traffic car from a template at a fixed place on the map when it starts, and
/// leaves the copy to run on its own.
class STS_Spawn final : public Behaviour<STS_Spawn> {
public:
    static const FieldTable& fields();

    /// Template of the car to copy.
    TemplateRef otherCar1;

    /// Where the copy stands, and its Euler rotation in degrees.
    static constexpr Vec3 spot{-2563, 122.14f, 3729};
    static constexpr Vec3 turn{0, 52, 0};

protected:
    void onStart() override;
};

}  // namespace freerun
