#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/TemplateRef.h"

namespace freerun {

/// The earlier spawner: if the NA1 car was chosen, makes one copy of its template at the start
/// that the saved course and that course's start flag pick.
class NA1spawn final : public Behaviour<NA1spawn> {
public:
    static const FieldTable& fields();

    /// Template of the NA1 car.
    TemplateRef NA1;

    /// The copy at one of the two starts of the CC course, by its flag.
    void NA1cc();
    /// The same for the NC, CC2, SC, UR and BR courses.
    void NA1nc();
    void NA1cc2();
    void NA1sc();
    void NA1ur();
    void NA1br();

protected:
    void onStart() override;

private:
    /// A copy of NA1 as a new root at a world pose (Euler degrees).
    void spawn(Vec3 position, Vec3 rotation);
    /// The flag-1 start if `flag` is exactly 1, then the flag-0 start if it is exactly 0.
    void spawnByFlag(float flag, Vec3 onPosition, Vec3 onRotation, Vec3 offPosition, Vec3 offRotation);

    float cc1 = 0;
    float nc1 = 0;
    float sc1 = 0;
    float cc2_1 = 0;
    float ur1 = 0;
    float br1 = 0;
    float na1 = 0;
    float course = 0;
};

}  // namespace freerun
