#include "script/Title/YokoKotei.h"

namespace freerun {

const FieldTable& YokoKotei::fields() {
    static const FieldTable table = FieldTable::of<YokoKotei>("YokoKotei", [](auto&) {});
    return table;
}

// Only landscape-left is allowed here; the other rotations stay as the application set them.
void YokoKotei::onStart() { engine().screen().autorotateToLandscapeLeft = true; }

}  // namespace freerun
