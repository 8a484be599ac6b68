/*
 * Builds the inherited loading-screen table once, under the name "LoadRun".
 */
#include "script/Scene Change/LoadRun.h"

namespace freerun {

const FieldTable& LoadRun::fields() {
    static const FieldTable table = describe<LoadRun>("LoadRun");
    return table;
}

}  // namespace freerun
