/*
 * Gives a component without fields its empty field table, built once.
 */
#include "script/AI/Hit.h"

namespace freerun {

const FieldTable& Hit::fields() {
    static const FieldTable table = FieldTable::of<Hit>("Hit", [](auto&) {});
    return table;
}

}  // namespace freerun
