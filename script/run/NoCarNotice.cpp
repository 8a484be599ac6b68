#include "script/run/NoCarNotice.h"

#include "platform/core/Engine.h"

namespace freerun {

const FieldTable& NoCarNotice::fields() {
    static const FieldTable table = FieldTable::of<NoCarNotice>("NoCarNotice", [](auto& t) {
        t.field("notice", &NoCarNotice::notice).required().state("looked", &NoCarNotice::looked_);
    });
    return table;
}

void NoCarNotice::onStart() { notice->setActive(false); }

// The spawners make their cars in their start hooks; by the first frame hook they all have.
void NoCarNotice::onFrame() {
    if (looked_) return;
    looked_ = true;
    if (!engine().findActiveTagged("Player")) notice->setActive(true);
}

}  // namespace freerun
