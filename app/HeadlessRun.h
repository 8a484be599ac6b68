#pragma once

#include <ostream>

#include "app/RunOptions.h"

namespace freerun {

/// Runs the game as the options ask, reporting to `report` (and `errors` for what went wrong);
/// returns the process exit code: 0 done, 1 the content could not be run, 2 a bad command
/// line or input file.
int runGame(const RunOptions& options, std::ostream& report, std::ostream& errors);

}  // namespace freerun
