/*
 * Registers the type under its name with an empty field table.
 */
#include "script/run/Trush/DRIVE3pc.h"

namespace freerun {

const FieldTable& DRIVE3pc::fields() {
    static const FieldTable table = FieldTable::of<DRIVE3pc>("DRIVE3pc", [](auto&) {});
    return table;
}

}  // namespace freerun
