/*
 * Looks up object members and words a value's kind for messages, both by asking which alternative
 * it holds.
 */
#include "platform/core/Value.h"

namespace freerun {

const Value* Value::find(const std::string& key) const {
    if (!isObject()) return nullptr;
    auto it = asObject().find(key);
    return it == asObject().end() ? nullptr : &it->second;
}

std::string Value::describe() const {
    if (isNull()) return "null";
    if (isBool()) return "a boolean";
    // Must come before isNumber, which is true of integers too.
    if (isInteger()) return "an integer";
    if (isNumber()) return "a number";
    if (isString()) return "a string";
    if (isArray()) return "an array";
    return "an object";
}

}  // namespace freerun
