#pragma once
// Conversions between the engine's glm types and Bullet's. Backend-internal.
#include <LinearMath/btTransform.h>

#include "platform/MathTypes.h"

namespace pl {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vec3 ToVec3(const btVector3& v) { return Vec3{v.x(), v.y(), v.z()}; }
inline Quat ToQuat(const btQuaternion& q) { return Quat{q.w(), q.x(), q.y(), q.z()}; }

}  // namespace pl
