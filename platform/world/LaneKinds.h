#pragma once

#include <string>

namespace freerun {

/// What the game makes of an OpenDRIVE lane type.
struct LaneKinds {
    /// Cars drive it: the lane graph has it.
    static bool driven(const std::string& type) {
        return type == "driving" || type == "entry" || type == "exit" || type == "onRamp" || type == "offRamp" ||
               type == "connectingRamp";
    }
    /// It has a deck to roll on: the lanes cars drive, shoulders and borders.
    static bool decked(const std::string& type) { return driven(type) || type == "shoulder" || type == "border"; }
};

}  // namespace freerun
