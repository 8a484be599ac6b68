/*
 * Turns a file heading into a wrapped yaw: heading π gives -90, then 270.
 */
#include "platform/world/OpenDriveFrame.h"

#include <cmath>
#include <numbers>

namespace freerun {

double OpenDriveFrame::worldYawDegrees(double headingRadians) {
    double yaw = std::fmod(90.0 - headingRadians * 180.0 / std::numbers::pi, 360.0);
    if (yaw < 0) yaw += 360.0;
    // A tiny negative yaw plus 360 can round to exactly 360.
    return yaw >= 360.0 ? 0.0 : yaw;
}

}  // namespace freerun
