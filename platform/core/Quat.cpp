/*
 * Rotation arithmetic on quaternions: building them from angles, composing, turning vectors,
 * blending, and reading Euler angles back. The product in `euler` fixes the order of the angles,
 * and `eulerAngles` takes its matrix terms from that same order, so the two must change together.
 */
#include "platform/core/Quat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace freerun {

namespace {

constexpr double degToRad = std::numbers::pi / 180.0;

float wrapDegrees(double d) {
    // fmod keeps the sign of its input: −450 gives −90, which the next line turns into 270.
    double r = std::fmod(d, 360.0);
    if (r < 0) r += 360.0;
    if (r >= 360.0 - 1e-4) r = 0;  // −0.00001 rounds to 360 in floats; 0 is what people expect
    return static_cast<float>(r);
}

}  // namespace

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.normalized();
    double half = degrees * degToRad * 0.5;
    auto s = static_cast<float>(std::sin(half));
    return {a.x * s, a.y * s, a.z * s, static_cast<float>(std::cos(half))};
}

Quat Quat::euler(Vec3 d) {
    return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}

// The right operand turns first: (a * b) * v is a * (b * v).
Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Works out q·v·q⁻¹ with two cross products instead of two quaternion products; it holds for unit
// quaternions only.
Vec3 Quat::operator*(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = Vec3::cross(q, v) * 2.0f;
    return v + t * w + Vec3::cross(q, t);
}

Quat Quat::nlerp(Quat a, Quat b, float t) {
    // q and −q are the same rotation, so a negative dot product means `b` is nearer with its signs
    // flipped.
    const float sign = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0 ? -1.0f : 1.0f;
    Quat q{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
           a.w + (sign * b.w - a.w) * t};
    return q.normalized();
}

Quat Quat::normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n < 1e-12f) return identity();
    return {x / n, y / n, z / n, w / n};
}

Vec3 Quat::eulerAngles() const {
    // Matrix terms of R = Ry·Rx·Rz: m12 = −sin(x); m02, m22 give y; m10, m11 give z.
    double xx = x * x, yy = y * y, zz = z * z;
    double m12 = 2.0 * (y * z - w * x);
    // Rounding can push the sine slightly past 1, where asin would give NaN.
    double sinX = std::clamp(-m12, -1.0, 1.0);
    double ax, ay, az;
    if (std::abs(sinX) > 0.99999) {
        // Looking straight up or down: yaw and roll share one axis, so all of it goes to yaw.
        ax = std::copysign(std::numbers::pi / 2, sinX);
        // With pitch 90 these terms hold only yaw minus roll: yaw 30 and roll 10 come back as yaw
        // 20 and roll 0, the same rotation.
        double m00 = 1.0 - 2.0 * (yy + zz);
        double m20 = 2.0 * (x * z - w * y);
        ay = std::atan2(-m20, m00);
        az = 0;
    } else {
        ax = std::asin(sinX);
        double m02 = 2.0 * (x * z + w * y);
        double m22 = 1.0 - 2.0 * (xx + yy);
        double m10 = 2.0 * (x * y + w * z);
        double m11 = 1.0 - 2.0 * (xx + zz);
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    }
    return {wrapDegrees(ax / degToRad), wrapDegrees(ay / degToRad), wrapDegrees(az / degToRad)};
}

}  // namespace freerun
