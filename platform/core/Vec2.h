/*
 * Small float pair passed by value, with arithmetic done component by component. The compound
 * assignments go through the binary operators, so a change to one of those reaches both forms.
 */
#pragma once

#include <cmath>

namespace freerun {

/// A point, size or offset on a flat surface such as the UI canvas, x right, y up.
struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    // Compares the floats exactly, with no tolerance.
    constexpr bool operator==(const Vec2&) const = default;

    // Not constexpr, unlike its neighbours, because std::sqrt is not.
    float magnitude() const { return std::sqrt(x * x + y * y); }

    static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // Multiplies per axis: (2, 3) by (4, 5) gives (8, 15), where dot gives 23.
    static constexpr Vec2 scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

}  // namespace freerun
