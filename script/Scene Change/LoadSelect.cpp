/*
 * Builds the inherited loading-screen table once, under the name "LoadSelect".
 */
#include "script/Scene Change/LoadSelect.h"

namespace freerun {

const FieldTable& LoadSelect::fields() {
    static const FieldTable table = describe<LoadSelect>("LoadSelect");
    return table;
}

}  // namespace freerun
