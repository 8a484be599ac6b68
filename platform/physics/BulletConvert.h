/*
 * Converts vectors, rotations and poses between the engine's types and Bullet's, component by
 * component.
 */
#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

namespace freerun {

inline btVector3 toBullet(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
// Brought back to unit length, so that rounding in Bullet's rotation is not carried into the
// transform.
inline Quat fromBullet(const btQuaternion& q) { return Quat{q.x(), q.y(), q.z(), q.w()}.normalized(); }
inline btTransform toBullet(Vec3 p, Quat q) { return btTransform(toBullet(q), toBullet(p)); }

}  // namespace freerun
