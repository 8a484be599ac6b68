#pragma once

#include <array>

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

namespace freerun {

/// A 4 × 4 matrix in the column-major layout GL uniforms take; it maps column vectors.
class Mat4 {
public:
    /// The identity.
    Mat4();

    /// Scales by `scale`, then turns by `rotation`, then moves by `position`.
    static Mat4 pose(Vec3 position, Quat rotation, Vec3 scale);
    /// World to eye space for an eye at `eye` turned by `rotation`: x right, y up, z ahead.
    static Mat4 view(Vec3 eye, Quat rotation);
    /// Eye space (z ahead) to clip space: `fieldOfView` degrees high, `aspect` times as wide; the
    /// near plane goes to depth −1 and the far one to +1. Keeping z ahead keeps the world's
    /// handedness on screen, so +x shows to the right and clockwise stays clockwise.
    static Mat4 perspective(float fieldOfView, float aspect, float nearClip, float farClip);

    /// Eye space to clip space for a parallel view of the box `halfSize` either way around the
    /// eye, z ahead as in `perspective`.
    static Mat4 orthographic(Vec3 halfSize);

    Mat4 operator*(const Mat4& o) const;
    /// Row `row`, column `column`.
    float at(int row, int column) const { return m_[column * 4 + row]; }
    float& at(int row, int column) { return m_[column * 4 + row]; }
    const float* data() const { return m_.data(); }

    /// The determinant of the upper 3 × 3: negative when the matrix mirrors.
    float determinant3() const;
    /// The upper 3 × 3's inverse transpose up to a positive factor, column-major: it carries
    /// normals so that they stay at right angles to the surface under any scale.
    std::array<float, 9> normalMatrix() const;

private:
    std::array<float, 16> m_{};
};

}  // namespace freerun
