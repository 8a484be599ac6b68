#pragma once

#include <ostream>
#include <string>

namespace freerun {

/// `freerun --check-map FILE`: prints each thing wrong with the OpenDRIVE network in the file, one
/// line each on `report`, and returns 1 if there is any (or the file cannot be read, said on
/// `errors`), 0 if there is none.
int checkMap(const std::string& path, std::ostream& report, std::ostream& errors);

}  // namespace freerun
