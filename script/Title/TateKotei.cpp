#include "script/Title/TateKotei.h"

namespace freerun {

const FieldTable& TateKotei::fields() {
    static const FieldTable table = FieldTable::of<TateKotei>("TateKotei", [](auto&) {});
    return table;
}

// Only landscape-left is allowed here; the other rotations stay as the application set them.
void TateKotei::onStart() { engine().screen().autorotateToLandscapeLeft = true; }

}  // namespace freerun
