/*
 * Builds the inherited loading-screen table once, under the name "LoadTitle".
 */
#include "script/Scene Change/LoadTitle.h"

namespace freerun {

const FieldTable& LoadTitle::fields() {
    static const FieldTable table = describe<LoadTitle>("LoadTitle");
    return table;
}

}  // namespace freerun
