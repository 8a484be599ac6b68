/*
 * Each frame picks one of two glow strengths from the driver's brake state and writes it to every
 * lamp present.
 */
#include "script/run/BrakeLampGlow.h"

#include "platform/render/MeshRenderer.h"
#include "script/run/touchDRIVE2.h"

namespace freerun {

const FieldTable& BrakeLampGlow::fields() {
    static const FieldTable table = FieldTable::of<BrakeLampGlow>("BrakeLampGlow", [](auto& t) {
        t.field("driver", &BrakeLampGlow::driver)
            .required()
            .field("lamps", &BrakeLampGlow::lamps)
            .field("tailGlow", &BrakeLampGlow::tailGlow)
            .range(0, 100)
            .field("brakeGlow", &BrakeLampGlow::brakeGlow)
            .range(0, 100);
    });
    return table;
}

void BrakeLampGlow::onFrame() {
    // Without a driver the lamps keep the tail strength.
    const float glow = driver && driver->Brake ? brakeGlow : tailGlow;
    // Empty entries in the list are skipped.
    for (Ref<MeshRenderer>& lamp : lamps)
        if (lamp) lamp->glow = glow;
}

}  // namespace freerun
