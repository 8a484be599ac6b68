#pragma once

#include <string>

#include "platform/core/Value.h"

namespace freerun {

class Component;

/// Changes an editor-set field of a live component, as an inspector or tooling would, then
/// tells the component through its field-changed hook. References name objects of the open
/// scenes by path. Throws FieldError for an unknown field or a value that does not fit.
void editField(Component& component, const std::string& field, const Value& value);

}  // namespace freerun
