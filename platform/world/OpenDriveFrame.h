#pragma once

#include "platform/world/Vec3d.h"

namespace freerun {

/// The one place where OpenDRIVE's right-handed frame (x east, y north, z up; headings in
/// radians anticlockwise from east) becomes the world's left-handed one (x right, y up, z forward;
/// a positive yaw turns the nose right). (x, y, z) → (x, z, y) is a mirror, so left stays left:
/// positive t lies to the left of travel along s in the world too, and a positive
/// superelevation still lowers the right-hand edge, without any other sign being changed.
class OpenDriveFrame {
public:
    /// The world position of a point of the file, which lies at `origin` in the file's frame.
    static Vec3d worldPoint(Vec3d file, Vec3d origin) { return worldDirection(file - origin); }
    /// A direction of the file's frame in the world.
    static Vec3d worldDirection(Vec3d file) { return {file.x, file.z, file.y}; }
    /// The world yaw in degrees of a heading of the file: 90° − heading, in [0, 360).
    static double worldYawDegrees(double headingRadians);
};

}  // namespace freerun
