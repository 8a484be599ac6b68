#pragma once

#include <ctime>
#include <filesystem>

namespace freerun {

/// A free name beside `file` that says when it was found damaged:
/// `<file>.damaged-YYYYMMDD-HHMMSS` in local time, then `-2`, `-3`, ... while taken.
std::filesystem::path damagedAsidePath(const std::filesystem::path& file, std::time_t when);

}  // namespace freerun
