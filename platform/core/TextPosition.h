#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace freerun {

/// "line L, column C" of the byte at `byte` (counted from 1, as JSON parsers report it) in
/// `text`, for error messages about files people edit by hand.
std::string textPosition(std::string_view text, std::size_t byte);

}  // namespace freerun
