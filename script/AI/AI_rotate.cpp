#include "script/AI/AI_rotate.h"

#include "platform/physics/Rigidbody.h"

namespace freerun {

const FieldTable& AI_rotate::fields() {
    static const FieldTable table = FieldTable::of<AI_rotate>("AI_rotate", [](auto& t) {
        t.state("rb", &AI_rotate::rb)
            .field("MaxHundle", &AI_rotate::MaxHundle)
            .field("BottomSpeed", &AI_rotate::BottomSpeed)
            .field("BottomSpeed2", &AI_rotate::BottomSpeed2)
            .field("BackSpeed", &AI_rotate::BackSpeed)
            .state("lastPos", &AI_rotate::lastPos)
            .state("latestPos", &AI_rotate::latestPos)
            .template needs<Rigidbody>();
    });
    return table;
}

void AI_rotate::onStart() { rb = getComponent<Rigidbody>(); }

// The turn goes to the transform directly, not through the body's spin; pushes only act at the
// integration, so both speed readings of a step agree. The angular velocity is left as it is.
void AI_rotate::onStep() {
    if (rb->velocity().magnitude() <= BottomSpeed) transform().rotate({0, MaxHundle, 0});
    if (rb->velocity().magnitude() <= BottomSpeed2) {
        float dt = engine().time().deltaTime();
        rb->addForce(transform().forward() * BackSpeed * dt, ForceMode::Acceleration);
    }
}

}  // namespace freerun
