#pragma once
// Conversions between the game's math types and Bullet's. Component-wise on the same axes: the
// game's left-handed reading of the axes changes no formula, so a rotation stays a rotation.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <cmath>
#include <string>

#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

namespace tr::detail {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

inline bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(Quaternion q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

inline void RequireFinite(Vector3 v, const char* where) {
  if (!Finite(v)) throw PhysicsError(std::string(where) + ": value is not finite");
}
inline void RequireFinite(float v, const char* where) {
  if (!std::isfinite(v)) throw PhysicsError(std::string(where) + ": value is not finite");
}
// A usable rotation: finite and not all zero; it is normalised by the caller.
inline btQuaternion RequireRotation(Quaternion q, const char* where) {
  if (!Finite(q)) throw PhysicsError(std::string(where) + ": rotation is not finite");
  const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (n < 1e-12f) throw PhysicsError(std::string(where) + ": rotation is a zero quaternion");
  return ToBt(q).normalized();
}

}  // namespace tr::detail
