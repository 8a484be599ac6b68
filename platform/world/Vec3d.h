#pragma once

#include <cmath>

#include "platform/core/Vec3.h"

namespace freerun {

/// A point or direction in metres kept in doubles, for road geometry before it is moved near the
/// world's origin and handed out as floats.
struct Vec3d {
    double x = 0, y = 0, z = 0;

    constexpr Vec3d() = default;
    constexpr Vec3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    constexpr Vec3d operator+(Vec3d o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3d operator-(Vec3d o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3d operator-() const { return {-x, -y, -z}; }
    constexpr Vec3d operator*(double s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3d&) const = default;

    double magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    /// The unit vector along this one; the zero vector stays zero.
    Vec3d normalized() const {
        double m = magnitude();
        return m > 1e-15 ? *this * (1 / m) : Vec3d{};
    }
    Vec3 toFloat() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }

    static constexpr double dot(Vec3d a, Vec3d b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vec3d cross(Vec3d a, Vec3d b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
};

constexpr Vec3d operator*(double s, Vec3d v) { return v * s; }

}  // namespace freerun
