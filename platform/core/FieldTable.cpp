#include "platform/core/FieldTable.h"

#include <algorithm>

namespace freerun {

const FieldInfo* FieldTable::field(const std::string& name) const {
    auto it = std::find_if(fields_.begin(), fields_.end(), [&](auto& f) { return f.name == name; });
    return it == fields_.end() ? nullptr : &*it;
}

const OperationInfo* FieldTable::operation(const std::string& name) const {
    auto it = std::find_if(operations_.begin(), operations_.end(),
                           [&](auto& o) { return o.name == name; });
    return it == operations_.end() ? nullptr : &*it;
}

}  // namespace freerun
