#include "script/run/fusha.h"

namespace freerun {

const FieldTable& fusha::fields() {
    static const FieldTable table = FieldTable::of<fusha>("fusha", [](auto& t) {
        t.field("Speed", &fusha::Speed);
    });
    return table;
}

// The turn is per frame, not per second, so the rotor follows the frame rate and keeps turning
// while the game is paused.
void fusha::onFrame() { transform().rotate({0, Speed, 0}); }

}  // namespace freerun
