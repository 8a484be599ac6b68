/*
 * Builds the 3×4 placing matrix of one mesh copy, and reads it back to box the placed copy in
 * world axes and to tell whether it is mirrored. Entry r * 4 + c is row r, column c, with the
 * position in column 3.
 */
#include "platform/render/MeshInstance.h"

#include <algorithm>
#include <cmath>

namespace freerun {

MeshInstance MeshInstance::placed(Vec3 position, Quat rotation, Vec3 scale) {
    MeshInstance m;
    const Vec3 axes[3] = {rotation * Vec3{scale.x, 0, 0}, rotation * Vec3{0, scale.y, 0}, rotation * Vec3{0, 0, scale.z}};
    auto component = [](Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; };
    for (int r = 0; r < 3; ++r) {
        // Each scaled, turned axis fills a column: unturned, an x scale of 2 at x = 5 gives the
        // first row 2, 0, 0, 5.
        for (int c = 0; c < 3; ++c) m.rows[static_cast<std::size_t>(r * 4 + c)] = component(axes[c], r);
        m.rows[static_cast<std::size_t>(r * 4 + 3)] = component(position, r);
    }
    return m;
}

void MeshInstance::bounds(Vec3 min, Vec3 max, Vec3& outMin, Vec3& outMax) const {
    // The placed box's middle, and how far it reaches along each world axis: the absolute matrix
    // times the half size.
    const Vec3 mid = (min + max) * 0.5f, half = (max - min) * 0.5f;
    const float m[3] = {mid.x, mid.y, mid.z}, h[3] = {half.x, half.y, half.z};
    float centre[3], reach[3];
    for (int r = 0; r < 3; ++r) {
        centre[r] = rows[static_cast<std::size_t>(r * 4 + 3)];
        reach[r] = 0;
        for (int c = 0; c < 3; ++c) {
            const float a = rows[static_cast<std::size_t>(r * 4 + c)];
            centre[r] += a * m[c];
            // Signs are dropped so that reaches add up: entries 0.6 and -0.8 on half sizes 2 and 1
            // reach 2, not 0.4.
            reach[r] += std::abs(a) * h[c];
        }
    }
    outMin = {centre[0] - reach[0], centre[1] - reach[1], centre[2] - reach[2]};
    outMax = {centre[0] + reach[0], centre[1] + reach[1], centre[2] + reach[2]};
}

bool MeshInstance::mirrors() const {
    auto at = [&](int r, int c) { return rows[static_cast<std::size_t>(r * 4 + c)]; };
    const float det = at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
                      at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
                      at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
    // One or three negative scales make this negative; two cancel out, being a half turn.
    return det < 0;
}

}  // namespace freerun
