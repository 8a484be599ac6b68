#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace freerun {

class MeshRenderer;
class touchDRIVE2;

/// Lights a car's tail lamps up as brake lamps while its driver holds the brake: their glow goes
/// from `tailGlow` (lit as the daylight fades) to `brakeGlow` (bright by day too).
class BrakeLampGlow final : public Behaviour<BrakeLampGlow> {
public:
    static const FieldTable& fields();

    Ref<touchDRIVE2> driver;
    std::vector<Ref<MeshRenderer>> lamps;
    float tailGlow = 1;
    float brakeGlow = 2.5f;

protected:
    void onFrame() override;
};

}  // namespace freerun
