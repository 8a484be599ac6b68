#pragma once

#include <ostream>

#include "app/RunOptions.h"

namespace freerun {

/// The game showing itself with nobody at the wheel: the tour in content/demo (title, selection
/// screen, then a minute's drive among the traffic) on the fixed frame time, told as it goes,
/// with a few pictures drawn offscreen into --demo-dir. The player's saves are left alone: the
/// tour keeps its choices in a save file of its own, unless --save names one. --seconds cuts
/// it short. Returns the process exit code as runGame does.
int runDemo(const RunOptions& options, std::ostream& report, std::ostream& errors);

}  // namespace freerun
