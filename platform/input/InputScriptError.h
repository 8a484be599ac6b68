#pragma once

#include <stdexcept>

namespace freerun {

/// An input script that cannot be read; the message names the file, the event and the problem.
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace freerun
