#pragma once

#include <map>
#include <string>

#include "platform/core/FieldTable.h"

namespace freerun {

/// Every component type that scene files may name, by its type name.
class ComponentRegistry {
public:
    /// Adds the type that `table` describes; a second type of the same name replaces the first.
    template <class T>
    void add() {
        const FieldTable& t = T::fields();
        tables_[t.typeName()] = &t;
    }
    /// The table of the type `name`, or null.
    const FieldTable* find(const std::string& name) const {
        auto it = tables_.find(name);
        return it == tables_.end() ? nullptr : it->second;
    }

private:
    std::map<std::string, const FieldTable*> tables_;
};

}  // namespace freerun
