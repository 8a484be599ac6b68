#pragma once

#include <string>

namespace freerun {

/// A template in content/templates/ by name, for copies made during play.
struct TemplateRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
};

}  // namespace freerun
