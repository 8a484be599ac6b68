#include "script/run/AutoStart.h"

#include "platform/physics/Rigidbody.h"
#include "script/run/Trush/DRIVE1.h"

namespace freerun {

const FieldTable& AutoStart::fields() {
    static const FieldTable table = FieldTable::of<AutoStart>("AutoStart", [](auto& t) {
        t.state("rb", &AutoStart::rb)
            .field("f_force", &AutoStart::f_force)
            .field("MaxSpeed", &AutoStart::MaxSpeed)
            .field("CountSec", &AutoStart::CountSec)
            .op("DelayMethod", &AutoStart::DelayMethod)
            .template needs<DRIVE1>()
            .template needs<Rigidbody>();
    });
    return table;
}

// The delay runs on scaled time, so a paused start keeps the car waiting rather than handing over.
void AutoStart::onStart() {
    rb = getComponent<Rigidbody>();
    invoke("DelayMethod", CountSec);
}

// Pushed per frame: the pushes of the frames between two physics steps add up at the next step.
void AutoStart::onFrame() {
    if (rb->velocity().magnitude() < MaxSpeed)
        rb->addForce(transform().forward() * f_force * engine().time().deltaTime(), ForceMode::Acceleration);
}

void AutoStart::DelayMethod() {
    setEnabled(false);
    getComponent<DRIVE1>()->setEnabled(true);
}

}  // namespace freerun
