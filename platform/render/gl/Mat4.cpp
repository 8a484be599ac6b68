/*
 * Builds the matrices that take points from an object's space through world and eye space to clip
 * space, and the one that carries normals. Products read right to left, so perspective * view *
 * pose applies the pose first. The builders start from the identity and overwrite just the
 * elements that differ.
 */
#include "platform/render/gl/Mat4.h"

#include <cmath>
#include <numbers>

namespace freerun {

Mat4::Mat4() {
    for (int i = 0; i < 4; ++i) at(i, i) = 1;
}

Mat4 Mat4::pose(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 m;
    // The columns are the images of the object's axes, scaled before they are turned, so the scale
    // follows the object's own axes.
    const Vec3 axes[3] = {rotation * Vec3{scale.x, 0, 0}, rotation * Vec3{0, scale.y, 0},
                          rotation * Vec3{0, 0, scale.z}};
    for (int c = 0; c < 3; ++c) {
        m.at(0, c) = axes[c].x;
        m.at(1, c) = axes[c].y;
        m.at(2, c) = axes[c].z;
    }
    m.at(0, 3) = position.x;
    m.at(1, 3) = position.y;
    m.at(2, 3) = position.z;
    return m;
}

Mat4 Mat4::view(Vec3 eye, Quat rotation) {
    // The inverse of the eye's rigid pose: the transposed rotation, then the eye moved to the origin.
    Mat4 m;
    const Vec3 axes[3] = {rotation * Vec3{1, 0, 0}, rotation * Vec3{0, 1, 0}, rotation * Vec3{0, 0, 1}};
    for (int r = 0; r < 3; ++r) {
        m.at(r, 0) = axes[r].x;
        m.at(r, 1) = axes[r].y;
        m.at(r, 2) = axes[r].z;
        // An unturned eye at (0, 0, -5) gets 5 here, which puts the world's origin 5 ahead.
        m.at(r, 3) = -Vec3::dot(axes[r], eye);
    }
    return m;
}

// Dividing by 360 halves the angle and turns degrees into radians at once. With near 1 and far 3
// the depth row is 2z - 3 and w is z, so z = 1 gives -1 and z = 3 gives 3 / 3 = 1. The clip
// distances must differ.
Mat4 Mat4::perspective(float fieldOfView, float aspect, float nearClip, float farClip) {
    const float f = 1.0f / std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
    Mat4 m;
    m.at(0, 0) = f / aspect;
    m.at(1, 1) = f;
    m.at(2, 2) = (farClip + nearClip) / (farClip - nearClip);
    m.at(2, 3) = -2 * farClip * nearClip / (farClip - nearClip);
    m.at(3, 2) = 1;
    m.at(3, 3) = 0;
    return m;
}

Mat4 Mat4::orthographic(Vec3 halfSize) {
    Mat4 m;
    m.at(0, 0) = 1 / halfSize.x;
    m.at(1, 1) = 1 / halfSize.y;
    m.at(2, 2) = 1 / halfSize.z;
    return m;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += at(r, k) * o.at(k, c);
            out.at(r, c) = sum;
        }
    return out;
}

float Mat4::determinant3() const {
    return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
           at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
           at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}

std::array<float, 9> Mat4::normalMatrix() const {
    // The cofactor matrix is the inverse transpose times the determinant; dividing by the
    // determinant's sign alone keeps normals pointing outwards when the matrix mirrors.
    const float sign = determinant3() < 0 ? -1.0f : 1.0f;
    std::array<float, 9> n{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Taking the next two indices cyclically builds the cofactor's sign in. A scale of (2,
            // 1, 1) gives the diagonal (1, 2, 2), so results need normalising.
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            n[c * 3 + r] = sign * (at(r1, c1) * at(r2, c2) - at(r1, c2) * at(r2, c1));
        }
    return n;
}

}  // namespace freerun
