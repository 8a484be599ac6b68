#pragma once

#include <string>

#include "tools/roadgen/Network.h"

namespace freerun::roadgen {

/// Writes a network as an OpenDRIVE 1.6 file, every number at a fixed precision so the same
/// design always gives the same bytes.
std::string writeXodr(const Network& network, const std::string& name);

}  // namespace freerun::roadgen
