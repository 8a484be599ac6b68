#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/TemplateRef.h"

namespace freerun {

/// The oldest spawner: if the NA1 car was chosen and the first start flag is on, makes one copy
/// of its template beside the world origin.
class CarSpawn final : public Behaviour<CarSpawn> {
public:
    static const FieldTable& fields();

    /// Template of the NA1 car.
    TemplateRef NA1;

    /// The copy at (-1, 0, 0), unrotated.
    void NA1cc1();

protected:
    void onStart() override;

private:
    float cc1 = 0;
    float na1 = 0;
};

}  // namespace freerun
