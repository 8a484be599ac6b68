#pragma once

#include <string>

namespace freerun {

/// One stored setting as the tooling lists it: a float or an integer under a key.
struct SaveEntry {
    enum class Type { Float, Int };

    std::string key;
    Type type = Type::Int;
    float floatValue = 0.0f;  ///< Meaningful only when type is Float.
    int intValue = 0;         ///< Meaningful only when type is Int.
};

}  // namespace freerun
