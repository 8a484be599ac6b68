#pragma once

#include <ostream>

#include "app/RunOptions.h"

namespace freerun {

/// Runs the game in its window on the measured frame time, with the system's sound device,
/// until the window closes (or --frames / --seconds run out), reporting as runGame does; F12
/// saves the picture to a PNG in the current folder. Returns the process exit code: 0 done, 1
/// no window or content that could not be run, 2 a bad input file.
int runWindowed(const RunOptions& options, std::ostream& report, std::ostream& errors);

}  // namespace freerun
